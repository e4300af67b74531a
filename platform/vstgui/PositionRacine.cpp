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
} // namespace

PositionRacine::PositionRacine() : affichage_(XOpenDisplay(nullptr))
{
}

PositionRacine::~PositionRacine()
{
    if (affichage_ != nullptr)
        XCloseDisplay(affichage_);
}

bool PositionRacine::Lit(unsigned long fenetre, int& x, int& y) const
{
    if (affichage_ == nullptr || fenetre == 0)
        return false;
    XErrorHandler precedent = XSetErrorHandler(&IgnoreErreur);
    Window enfant = 0;
    const Bool trouve =
        XTranslateCoordinates(affichage_, fenetre, DefaultRootWindow(affichage_), 0, 0, &x, &y, &enfant);
    XSetErrorHandler(precedent);
    return trouve != 0;
}
} // namespace VSTGUI
