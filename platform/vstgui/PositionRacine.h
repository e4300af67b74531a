#pragma once

struct _XDisplay;

namespace VSTGUI
{
// Where a window lies on the screen, asked of the X server itself. A window
// embedded in the host's keeps its place inside its parent when the host's
// window moves, and the toolkit's own idea of its screen place is cached
// from the last time it was placed: only the server knows where it is now.
// A connection of its own, so that the toolkit's is never used from here.
//
// Asking is a round trip to the server, which an idle editor would pay many
// times a second for a window that almost never moves: the server is asked
// only after it has told that the window or one of its ancestors moved or
// changed parent.
class PositionRacine
{
public:
    PositionRacine();
    ~PositionRacine();
    PositionRacine(const PositionRacine&) = delete;
    PositionRacine& operator=(const PositionRacine&) = delete;

    // The window's top left corner in root coordinates; false without a
    // display or for a window the server does not know.
    bool Lit(unsigned long fenetre, int& x, int& y);
    // How many times the server was asked, for the tests.
    long Demandes() const { return demandes_; }

private:
    bool Bouge();
    void Suit(unsigned long fenetre);
    bool Demande(unsigned long fenetre);

    _XDisplay* affichage_;
    // The window whose moves, and its ancestors', are watched.
    unsigned long suivie_ = 0;
    bool connue_ = false;
    int x_ = 0;
    int y_ = 0;
    long demandes_ = 0;
};
} // namespace VSTGUI
