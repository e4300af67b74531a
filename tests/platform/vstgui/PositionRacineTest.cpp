// Where the editor's window lies on the screen, from the X server, asked
// only after the server told of a move. Needs an X display; skipped without.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include <X11/Xlib.h>

#include "PositionRacine.h"

namespace
{
constexpr int kAttenteMaxMs = 2000;

struct Point
{
    int x = 0;
    int y = 0;
};

// A window the window manager leaves alone, so that it stays where put.
Window Fenetre(Display* d, Window parent, int x, int y)
{
    XSetWindowAttributes a{};
    a.override_redirect = True;
    const Window w = XCreateWindow(d, parent, x, y, 100, 80, 0, CopyFromParent, InputOutput, CopyFromParent,
                                   CWOverrideRedirect, &a);
    XMapWindow(d, w);
    return w;
}

// Reads until the place read is the one expected (the server's news comes
// on the reader's own connection, a moment after the move).
Point LitJusqua(VSTGUI::PositionRacine& position, Window w, Point attendu)
{
    Point lu;
    const auto fin = std::chrono::steady_clock::now() + std::chrono::milliseconds(kAttenteMaxMs);
    while (std::chrono::steady_clock::now() < fin)
    {
        EXPECT_TRUE(position.Lit(w, lu.x, lu.y));
        if (lu.x == attendu.x && lu.y == attendu.y)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return lu;
}
} // namespace

TEST(PositionRacine, FollowsMovesOfTheWindowsAncestorsAndAsksTheServerOnlyAfterOne)
{
    if (std::getenv("DISPLAY") == nullptr)
        GTEST_SKIP() << "no X display (run the suite under xvfb-run for this test)";
    Display* d = XOpenDisplay(nullptr);
    ASSERT_NE(d, nullptr);
    // The host's window at (200, 150), the editor's inside it at (10, 20).
    const Window hote = Fenetre(d, DefaultRootWindow(d), 200, 150);
    const Window editeur = Fenetre(d, hote, 10, 20);
    XSync(d, False);

    VSTGUI::PositionRacine position;
    Point p = LitJusqua(position, editeur, {210, 170});
    EXPECT_EQ(p.x, 210);
    EXPECT_EQ(p.y, 170);
    const long demandes = position.Demandes();
    for (int i = 0; i < 20; ++i)
        position.Lit(editeur, p.x, p.y);
    EXPECT_EQ(position.Demandes(), demandes) << "asked again with nothing moved";

    XMoveWindow(d, hote, 300, 250);
    XSync(d, False);
    p = LitJusqua(position, editeur, {310, 270});
    EXPECT_EQ(p.x, 310);
    EXPECT_EQ(p.y, 270);

    // A window manager's frame taken in between: its moves are followed too.
    const Window cadre = Fenetre(d, DefaultRootWindow(d), 50, 40);
    XReparentWindow(d, hote, cadre, 5, 6);
    XSync(d, False);
    p = LitJusqua(position, editeur, {65, 66});
    EXPECT_EQ(p.x, 65);
    XMoveWindow(d, cadre, 400, 300);
    XSync(d, False);
    p = LitJusqua(position, editeur, {415, 326});
    EXPECT_EQ(p.x, 415);
    EXPECT_EQ(p.y, 326);

    XDestroyWindow(d, cadre);
    XSync(d, False);
    bool connue = true;
    const auto fin = std::chrono::steady_clock::now() + std::chrono::milliseconds(kAttenteMaxMs);
    while (connue && std::chrono::steady_clock::now() < fin)
        connue = position.Lit(editeur, p.x, p.y);
    EXPECT_FALSE(connue) << "a window gone has no place";
    XCloseDisplay(d);
}
