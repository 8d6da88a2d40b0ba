#pragma once

#include <vector>

// Where the pages of a tall picture begin, so that no page cuts through what the picture
// shows: an item is on the page its top is on, and each page takes as many whole items
// as it has room for.
class PageSplit
{
public:
    // What a page must hold whole, measured from the picture's top.
    struct Span
    {
        int top = 0;
        int bottom = 0;
    };

    // `items` in any order, `pageHeight` in the units of their measures. An item taller
    // than a page gets a page of its own, which it overflows.
    PageSplit(std::vector<Span> items, int pageHeight);

    // The top of every page, the first at the picture's top.
    const std::vector<int> &tops() const { return m_tops; }
    int pageCount() const { return int(m_tops.size()); }

    // How tall a page must be to hold each of `items` whole.
    static int tallest(const std::vector<Span> &items);

private:
    std::vector<int> m_tops;
};
