#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct _XDisplay;

namespace Tobrisk::Testing {

// An X window id; Xlib's own header stays out of the tests (its macros
// clash with GoogleTest's names).
using WindowId = unsigned long;

// A look at another program's windows on the test's X display.
class X11Windows {
public:
    X11Windows();
    ~X11Windows();
    X11Windows(const X11Windows&) = delete;
    X11Windows& operator=(const X11Windows&) = delete;

    bool HasDisplay() const { return mDisplay != nullptr; }
    // A mapped window of the process with this title, or 0.
    WindowId FindMapped(const std::string& title, long pid) const;

    // What the window shows, as 0xRRGGBB pixels.
    struct Snapshot {
        int width = 0;
        int height = 0;
        std::vector<std::uint32_t> pixels;
        std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
        int Count(std::uint32_t rgb, int x0, int y0, int x1, int y1) const;
    };
    bool Capture(WindowId window, Snapshot& snapshot) const;

private:
    std::string Title(WindowId window) const;
    long Pid(WindowId window) const;
    WindowId FindIn(WindowId parent, const std::string& title, long pid) const;

    _XDisplay* mDisplay = nullptr;
};

} // namespace Tobrisk::Testing
