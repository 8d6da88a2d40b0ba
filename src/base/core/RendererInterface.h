#pragma once

// How the drawing surfaces report pointer movement to the window. (What the program's
// changes bring to the screen follows the program's own reports.)
class RendererInterface
{
public:
    virtual ~RendererInterface() = default;

    virtual void mouseMoved(int x, int y) = 0;
};
