#include "Workspace.h"

#include "library/BlocksLibrary.h"
#include "library/Palette.h"

#include <QHash>

#include <algorithm>

namespace {

// Calls fn for every block of the chain that starts at head.
template<typename Fn>
void forEachInChain(Block *head, Fn fn)
{
    for (Block *block = head; block; block = block->next)
        fn(block);
}

} // namespace

Workspace::Workspace(const QPoint &origin, int snapRadius)
    : origin(origin)
    , snapRadius(snapRadius)
    , m_library(std::make_unique<BlocksLibrary>())
{
    m_library->init();
}

Workspace::~Workspace() = default;

Block *Workspace::appendHead(StackPtr head)
{
    m_heads.push_back(std::move(head));
    return m_heads.back().get();
}

void Workspace::clear()
{
    dragged = nullptr;
    dragEnd = nullptr;
    selectedBlocks.clear();
    errorsShown = false;
    modified = false;
    m_heads.clear();
    m_library->clearVariables();
    m_library->clearFunctions();
}

void Workspace::addStartHead()
{
    appendHead(m_library->createStartHead());
}

Block *Workspace::findStartHead() const
{
    for (const StackPtr &head : m_heads) {
        if (head->objectType == Block::StartHead)
            return head.get();
    }
    return nullptr;
}

bool Workspace::hasHeadWithSignature(const Block *block) const
{
    return std::any_of(m_heads.begin(), m_heads.end(), [block](const StackPtr &head) {
        return head->signature == block->signature;
    });
}

QList<Block *> Workspace::functionHeaders() const
{
    QList<Block *> headers;
    for (const StackPtr &head : m_heads) {
        if (head->objectType == Block::FunctionHeader)
            headers.append(head.get());
    }
    return headers;
}

void Workspace::arrangeHeads()
{
    int i = 0;
    for (const StackPtr &head : m_heads) {
        head->x = 50 + 200 * i++;
        head->y = 50;
    }
}

void Workspace::deleteStack(Block *head)
{
    // Searched from the top: the stack deleted most often is the one just dropped.
    const auto fromTop = std::find_if(m_heads.rbegin(), m_heads.rend(), [head](const StackPtr &h) {
        return h.get() == head;
    });
    if (fromTop == m_heads.rend())
        return;
    const auto found = std::next(fromTop).base();
    forEachInChain(head, [this](Block *block) {
        if (block->objectType == Block::ObjectSetup)
            m_library->deleteVariable(block->objectName());
    });
    StackPtr stack = std::move(*found);
    m_heads.erase(found);
    forEachInChain(head, [this](Block *block) { forgetReferencesTo(block); });
}

void Workspace::forgetReferencesTo(Block *block)
{
    if (dragged == block)
        dragged = nullptr;
    if (dragEnd == block)
        dragEnd = nullptr;
    selectedBlocks.removeAll(block);
}

QList<Block *> Workspace::collectSelection(QList<int> &lengths) const
{
    QList<Block *> starts;
    lengths.clear();
    for (const StackPtr &head : m_heads) {
        int run = 0;
        for (Block *block = head.get(); block; block = block->next) {
            if (block->selected) {
                if (run == 0)
                    starts.append(block);
                ++run;
            } else if (run > 0) {
                lengths.append(run);
                run = 0;
            }
        }
        if (run > 0)
            lengths.append(run);
    }
    return starts;
}

void Workspace::applyErrors(QList<SourceCodeError> &errors)
{
    errorsShown = true;
    QHash<int, const SourceCodeError *> firstByLine;
    for (const SourceCodeError &error : errors) {
        if (!firstByLine.contains(error.line))
            firstByLine.insert(error.line, &error);
    }
    for (const StackPtr &head : m_heads) {
        forEachInChain(head.get(), [&firstByLine](Block *block) {
            if (const SourceCodeError *error = firstByLine.value(block->codeLine))
                block->setError(*error);
        });
    }
    errors.clear();
}

void Workspace::clearErrors()
{
    if (!errorsShown)
        return;
    for (const StackPtr &head : m_heads)
        forEachInChain(head.get(), [](Block *block) { block->clearError(); });
    errorsShown = false;
}

void Workspace::mousePress(int x, int y, Qt::MouseButton)
{
    if (overPalette(x))
        m_library->palette().pressAt(x, y);
}

void Workspace::mouseMove(int x, int y)
{
    m_library->palette().hoverAt(x, y);
}

void Workspace::mouseRelease(int x, int y)
{
    // Deleting a variable or function changes the sketch.
    if (m_library->palette().releaseAt(x, y))
        modified = true;
}

Block *Workspace::hitTestList(const BlockList &list, int x, int y)
{
    for (auto head = list.rbegin(); head != list.rend(); ++head) {
        for (Block *block = head->get(); block; block = block->next) {
            if (Block *hit = block->hitTest(x, y))
                return hit;
        }
    }
    return nullptr;
}
