// Xlib's macros (None, Bool, Status) clash with the test framework's names:
// it comes last.
#include <gtest/gtest.h>

#include <vector>

#include "FenetreHote.h"

#include <X11/Xlib.h>

namespace
{
// The editor's size in pixels, kept as short so it fits the ERect initializer below, whose order
// is top, left, bottom, right.
constexpr short kLargeur = 120;
constexpr short kHauteur = 80;
// Background pixel values the editor paints; the tests compare the host's captured pixels against
// them directly.
constexpr unsigned long kRouge = 0xFF0000;
constexpr unsigned long kVert = 0x00FF00;

// A plug-in editor of the simplest kind: a child window of the host's on its
// own display connection, red until it is clicked, then green. It keeps what
// the host asked of it.
struct EditeurFactice
{
    // Handed to FenetreHote; its object field points back at this struct so the static Dispatch
    // can reach it, which means an EditeurFactice must stay where it was built and never be copied
    // or moved.
    AEffect effet{};
    // Top 0, left 0, bottom kHauteur, right kLargeur: a 120 by 80 editor.
    ERect rect{0, 0, kHauteur, kLargeur};
    // The editor's own X connection, opened in Ouvre and closed on effEditClose, which resets it
    // to null.
    Display* affichage = nullptr;
    Window fenetre = 0;
    // Host window id received through effEditOpen; it stays 0 when the host never opens the
    // editor, and the refusal tests check exactly that.
    unsigned long parent = 0;
    int idles = 0;
    int fermetures = 0;
    std::vector<std::pair<int, int>> clics;

    EditeurFactice()
    {
        effet.magic = kEffectMagic;
        effet.flags = effFlagsHasEditor;
        effet.object = this;
        effet.dispatcher = &Dispatch;
    }

    // The index, value and float arguments are ignored; only the opcode and the pointer drive
    // Recoit.
    static VstIntPtr Dispatch(AEffect* e, int opcode, int, VstIntPtr, void* ptr, float)
    {
        return static_cast<EditeurFactice*>(e->object)->Recoit(opcode, ptr);
    }

    VstIntPtr Recoit(int opcode, void* ptr)
    {
        switch (opcode)
        {
        // The host passes the address of an ERect pointer; it receives a pointer to rect, which
        // lives as long as the struct.
        case effEditGetRect:
            *static_cast<ERect**>(ptr) = &rect;
            return 1;
        case effEditOpen:
            // The host window id arrives packed into the pointer argument.
            Ouvre(reinterpret_cast<unsigned long>(ptr));
            return 1;
        case effEditIdle:
            Idle();
            return 0;
        case effEditClose:
            // Counted so a test can check that a second Ferme on the host sends no second close.
            ++fermetures;
            XDestroyWindow(affichage, fenetre);
            XCloseDisplay(affichage);
            affichage = nullptr;
            return 0;
        default:
            return 0;
        }
    }

    void Ouvre(unsigned long hote)
    {
        parent = hote;
        // A separate connection, so that button events on the child window queue here and not on
        // the host's connection.
        affichage = XOpenDisplay(nullptr);
        fenetre = XCreateSimpleWindow(affichage, hote, 0, 0, kLargeur, kHauteur, 0, 0, kRouge);
        // Only button presses are selected, but Idle still skips any other event type.
        XSelectInput(affichage, fenetre, ButtonPressMask);
        XMapWindow(affichage, fenetre);
        // Sync so the child is mapped on the server before the host goes on to size or capture it.
        XSync(affichage, False);
    }

    void Idle()
    {
        ++idles;
        // Drains every queued event on each idle, so a click is handled on the idle that follows
        // it.
        while (XPending(affichage) > 0)
        {
            XEvent e;
            XNextEvent(affichage, &e);
            if (e.type != ButtonPress)
                continue;
            clics.emplace_back(e.xbutton.x, e.xbutton.y);
            // Setting the background does not repaint; the clear right after redraws the window in
            // green.
            XSetWindowBackground(affichage, fenetre, kVert);
            XClearWindow(affichage, fenetre);
        }
        // Pushes the repaint to the server so a capture taken after this idle already shows green.
        XSync(affichage, False);
    }
};
} // namespace

TEST(FenetreHote, OpensTheEditorIntoItsWindowIdlesItAndReadsBackWhatItShows)
{
    EditeurFactice editeur;
    FenetreHote fenetre(&editeur.effet);
    ASSERT_TRUE(fenetre.Ouvre()) << fenetre.Erreur();
    EXPECT_NE(editeur.parent, 0u);
    EXPECT_EQ(fenetre.Largeur(), kLargeur);
    EXPECT_EQ(fenetre.Hauteur(), kHauteur);
    // Three idle periods should yield at least two idle calls, and the host's own count must equal
    // the editor's.
    fenetre.Attend(3 * FenetreHote::kPeriodeIdleMs);
    EXPECT_GE(editeur.idles, 2);
    EXPECT_EQ(fenetre.Idles(), editeur.idles);

    FenetreHote::Image avant = fenetre.Capture();
    ASSERT_EQ(avant.largeur, kLargeur);
    // (60, 40) is the centre of the 120 by 80 editor.
    EXPECT_EQ(avant.Pixel(60, 40), kRouge);

    fenetre.Clique(30, 25);
    // One idle period gives the editor a chance to drain the click and repaint.
    fenetre.Attend(FenetreHote::kPeriodeIdleMs);
    ASSERT_EQ(editeur.clics.size(), 1u);
    EXPECT_EQ(editeur.clics[0], std::make_pair(30, 25));
    EXPECT_EQ(fenetre.Capture().Pixel(60, 40), kVert);

    fenetre.Ferme();
    EXPECT_EQ(editeur.fermetures, 1);
    EXPECT_FALSE(fenetre.Ouverte());
    fenetre.Ferme();
    EXPECT_EQ(editeur.fermetures, 1);
}

TEST(FenetreHote, RefusesAPluginWithoutAnEditorOrWithoutASize)
{
    EditeurFactice sansEditeur;
    sansEditeur.effet.flags = 0;
    FenetreHote a(&sansEditeur.effet);
    EXPECT_FALSE(a.Ouvre());
    // A parent still at 0 proves the host never sent effEditOpen.
    EXPECT_EQ(sansEditeur.parent, 0u);

    EditeurFactice sansTaille;
    sansTaille.rect = ERect{0, 0, 0, 0};
    FenetreHote b(&sansTaille.effet);
    EXPECT_FALSE(b.Ouvre());
    EXPECT_FALSE(b.Ouverte());
    EXPECT_EQ(sansTaille.parent, 0u);
}

TEST(FenetreHote, TakesTheSizeTheEditorAsksForLater)
{
    EditeurFactice editeur;
    FenetreHote fenetre(&editeur.effet);
    // Resizing is refused before the window exists and, once it does, for a zero width.
    EXPECT_FALSE(fenetre.Redimensionne(200, 100));
    ASSERT_TRUE(fenetre.Ouvre()) << fenetre.Erreur();
    EXPECT_FALSE(fenetre.Redimensionne(0, 100));
    ASSERT_TRUE(fenetre.Redimensionne(kLargeur + 40, kHauteur + 30));
    const FenetreHote::Image image = fenetre.Capture();
    EXPECT_EQ(image.largeur, kLargeur + 40);
    EXPECT_EQ(image.hauteur, kHauteur + 30);
    // The editor keeps its own size; the rest of the window is the host's.
    EXPECT_EQ(image.Pixel(10, 10), kRouge);
    // (140, 95) lies inside the 160 by 110 host window but outside the editor's 120 by 80, so it
    // shows the host's pixel value 0.
    EXPECT_EQ(image.Pixel(kLargeur + 20, kHauteur + 15), 0u);
}
