/*
 * Opens the default X display once and lets every Xlib error pass silently, so windows that vanish
 * mid-query just fail their calls. FindMapped walks the window tree depth-first from the root and
 * stops at the first viewable window whose title and _NET_WM_PID both match. Capture then copies
 * that window's pixels into a Snapshot. With no display, FindMapped returns 0 and Capture returns
 * false.
 */
#include "X11Windows.h"

#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>

namespace Tobrisk::Testing {

namespace {
// The window may vanish while it is looked at: such errors are expected here.
int IgnoreError(Display*, XErrorEvent*)
{
    return 0;
}
} // namespace

std::string X11Windows::Title(WindowId window) const
{
    // Read raw, whatever its type: JUCE writes both names as UTF8_STRING,
    // which XFetchName does not return.
    for (const Atom property : {XInternAtom(mDisplay, "_NET_WM_NAME", False), static_cast<Atom>(XA_WM_NAME)}) {
        Atom type = 0;
        int format = 0;
        unsigned long count = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        // Asks for at most 256 32-bit units without deleting the property; a failed read moves on
        // to the next property.
        if (XGetWindowProperty(mDisplay, window, property, 0, 256, False, AnyPropertyType, &type, &format, &count, &after, &data) != Success)
            continue;
        std::string title;
        if (data != nullptr) {
            // Only 8-bit data is text here; any other format leaves the title empty, so WM_NAME is
            // tried next.
            title.assign(reinterpret_cast<const char*>(data), format == 8 ? count : 0);
            XFree(data);
        }
        if (!title.empty())
            return title;
    }
    return std::string();
}

long X11Windows::Pid(WindowId window) const
{
    const Atom property = XInternAtom(mDisplay, "_NET_WM_PID", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    long pid = 0;
    // Expects exactly one CARDINAL; a missing or differently shaped property leaves pid at 0.
    if (XGetWindowProperty(mDisplay, window, property, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after, &data) == Success && data != nullptr) {
        // Xlib hands 32-bit items over as longs.
        if (format == 32 && count == 1)
            pid = *reinterpret_cast<const long*>(data);
        XFree(data);
    }
    return pid;
}

X11Windows::X11Windows()
{
    // The handler is process-wide and set before the display opens, so it covers every request
    // made through mDisplay.
    XSetErrorHandler(IgnoreError);
    mDisplay = XOpenDisplay(nullptr);
}

X11Windows::~X11Windows()
{
    if (mDisplay != nullptr)
        XCloseDisplay(mDisplay);
}

WindowId X11Windows::FindMapped(const std::string& title, long pid) const
{
    return mDisplay == nullptr ? 0 : FindIn(DefaultRootWindow(mDisplay), title, pid);
}

WindowId X11Windows::FindIn(WindowId parent, const std::string& title, long pid) const
{
    Window root = 0;
    Window parentOut = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (XQueryTree(mDisplay, parent, &root, &parentOut, &children, &count) == 0)
        return 0;
    Window found = 0;
    // The `found == 0` test ends the loop at the first match, so a child's subtree is searched
    // before its later siblings.
    for (unsigned i = 0; i < count && found == 0; ++i) {
        XWindowAttributes attributes{};
        // IsViewable also needs every ancestor mapped, so a mapped window inside an unmapped
        // parent does not match.
        if (Title(children[i]) == title && Pid(children[i]) == pid && XGetWindowAttributes(mDisplay, children[i], &attributes) != 0 && attributes.map_state == IsViewable)
            found = children[i];
        if (found == 0)
            found = FindIn(children[i], title, pid);
    }
    if (children != nullptr)
        XFree(children);
    return found;
}

bool X11Windows::Capture(WindowId window, Snapshot& snapshot) const
{
    XWindowAttributes attributes{};
    if (mDisplay == nullptr || XGetWindowAttributes(mDisplay, window, &attributes) == 0)
        return false;
    // Grabs the whole window at its current size; on failure the snapshot is left untouched.
    XImage* image = XGetImage(mDisplay, window, 0, 0, static_cast<unsigned>(attributes.width), static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (image == nullptr)
        return false;
    snapshot.width = attributes.width;
    snapshot.height = attributes.height;
    snapshot.pixels.resize(static_cast<std::size_t>(snapshot.width) * snapshot.height);
    for (int y = 0; y < snapshot.height; ++y)
        for (int x = 0; x < snapshot.width; ++x)
            snapshot.pixels[static_cast<std::size_t>(y) * snapshot.width + x] = static_cast<std::uint32_t>(XGetPixel(image, x, y) & 0xFFFFFF);
    XDestroyImage(image);
    return true;
}

int X11Windows::Snapshot::Count(std::uint32_t rgb, int x0, int y0, int x1, int y1) const
{
    int count = 0;
    // The end bounds are exclusive and clipped to the snapshot: on a 4×3 snapshot, Count(c, 0, 0,
    // 10, 5) examines all 12 pixels.
    for (int y = y0; y < y1 && y < height; ++y)
        for (int x = x0; x < x1 && x < width; ++x)
            count += At(x, y) == rgb ? 1 : 0;
    return count;
}

} // namespace Tobrisk::Testing
