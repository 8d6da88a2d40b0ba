#pragma once

// How the drawing surfaces, the slot editor and the block library report pointer movement
// and ask for the window to be brought up to date.
class RendererInterface
{
public:
    virtual ~RendererInterface() = default;

    virtual void mouseMoved(int x, int y) = 0;
    virtual void refreshAndRegenerate() = 0;
    virtual void refresh() = 0;
    virtual void repaintAndRefresh() = 0;
};
