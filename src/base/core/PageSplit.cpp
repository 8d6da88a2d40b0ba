/*
 * Sorts the items by top and begins a new page at the first line whose lowest bottom lies more
 * than a page height below the current page's top.
 */
#include "PageSplit.h"

#include <algorithm>

PageSplit::PageSplit(std::vector<Span> items, int pageHeight)
    : m_tops{0}
{
    std::sort(
            items.begin(), items.end(), [](const Span &a, const Span &b) { return a.top < b.top; });
    for (auto item = items.cbegin(); item != items.cend();) {
        // Items that begin on one line go to one page.
        int bottom = item->bottom;
        auto next = item + 1;
        for (; next != items.cend() && next->top == item->top; ++next)
            bottom = std::max(bottom, next->bottom);
        // With height 100 and page top 0, a line from 90 to 120 begins a page at 90; one from 0 to
        // 150 overflows, since breaking there would repeat the same top.
        if (bottom - m_tops.back() > pageHeight && item->top > m_tops.back())
            m_tops.push_back(item->top);
        item = next;
    }
}

int PageSplit::tallest(const std::vector<Span> &items)
{
    // Stays 0 for an empty list.
    int tallest = 0;
    for (const Span &item : items)
        tallest = std::max(tallest, item.bottom - item.top);
    return tallest;
}
