#pragma once

struct _XDisplay;

namespace VSTGUI
{
// Where a window lies on the screen, asked of the X server itself. A window
// embedded in the host's keeps its place inside its parent when the host's
// window moves, and the toolkit's own idea of its screen place is cached
// from the last time it was placed: only the server knows where it is now.
// A connection of its own, so that the toolkit's is never used from here.
class PositionRacine
{
public:
    PositionRacine();
    ~PositionRacine();
    PositionRacine(const PositionRacine&) = delete;
    PositionRacine& operator=(const PositionRacine&) = delete;

    // The window's top left corner in root coordinates; false without a
    // display or for a window the server does not know.
    bool Lit(unsigned long fenetre, int& x, int& y) const;

private:
    _XDisplay* affichage_;
};
} // namespace VSTGUI
