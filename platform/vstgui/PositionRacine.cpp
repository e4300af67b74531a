#include "PositionRacine.h"

#include <X11/Xlib.h>

namespace VSTGUI
{
namespace
{
// A window that went away between two idles is an error the server sends
// back with the reply; it must not end the host.
int IgnoreErreur(Display*, XErrorEvent*)
{
    return 0;
}

// Xlib's error handler is the process's: ours only while our requests are
// answered, the host's again after.
class ErreursIgnorees
{
public:
    ErreursIgnorees() : precedent_(XSetErrorHandler(&IgnoreErreur)) {}
    ~ErreursIgnorees() { XSetErrorHandler(precedent_); }
    ErreursIgnorees(const ErreursIgnorees&) = delete;
    ErreursIgnorees& operator=(const ErreursIgnorees&) = delete;

private:
    XErrorHandler precedent_;
};
} // namespace

PositionRacine::PositionRacine() : affichage_(XOpenDisplay(nullptr))
{
}

PositionRacine::~PositionRacine()
{
    if (affichage_ != nullptr)
        XCloseDisplay(affichage_);
}

bool PositionRacine::Lit(unsigned long fenetre, int& x, int& y)
{
    if (affichage_ == nullptr || fenetre == 0)
        return false;
    // Every event drained, whatever it says: any of them may tell of a move.
    const bool bouge = Bouge();
    if (fenetre != suivie_ || bouge || !connue_)
    {
        ErreursIgnorees garde;
        // Watched before asked: a move between the two is then still told.
        Suit(fenetre);
        connue_ = Demande(fenetre);
    }
    x = x_;
    y = y_;
    return connue_;
}

bool PositionRacine::Bouge()
{
    bool bouge = false;
    while (XPending(affichage_) > 0)
    {
        XEvent e;
        XNextEvent(affichage_, &e);
        bouge = true;
    }
    return bouge;
}

// The window moves on the screen when it or any ancestor moves inside its
// parent or is given another parent (a window manager's frame); each of
// them tells this connection so.
void PositionRacine::Suit(unsigned long fenetre)
{
    suivie_ = fenetre;
    const Window racine = DefaultRootWindow(affichage_);
    Window w = fenetre;
    while (w != 0 && w != racine)
    {
        XSelectInput(affichage_, w, StructureNotifyMask);
        Window r = 0;
        Window parent = 0;
        Window* enfants = nullptr;
        unsigned int n = 0;
        if (XQueryTree(affichage_, w, &r, &parent, &enfants, &n) == 0)
            break;
        if (enfants != nullptr)
            XFree(enfants);
        w = parent;
    }
}

bool PositionRacine::Demande(unsigned long fenetre)
{
    ++demandes_;
    Window enfant = 0;
    return XTranslateCoordinates(affichage_, fenetre, DefaultRootWindow(affichage_), 0, 0, &x_, &y_, &enfant) != 0;
}
} // namespace VSTGUI
