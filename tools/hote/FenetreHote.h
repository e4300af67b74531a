#pragma once
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "VstAbi.h"

struct _XDisplay;

// The editor window of our own host, for tests and the command line: an X11
// top-level window that the plug-in's editor opens into, idled every 20 ms
// as a Linux host does, read back with XGetImage and driven with XTest, so
// that what is checked is what a user would see and do. Needs an X server
// (Xvfb with a window manager in tests and CI).
class FenetreHote
{
public:
    static constexpr int kPeriodeIdleMs = 20;

    // An image of the window: 0xRRGGBB pixels, row by row.
    struct Image
    {
        int largeur = 0;
        int hauteur = 0;
        std::vector<uint32_t> pixels;
        uint32_t Pixel(int x, int y) const { return pixels[size_t(y) * size_t(largeur) + size_t(x)]; }
    };

    // `effet` is not owned; it must outlive the window.
    explicit FenetreHote(AEffect* effet);
    ~FenetreHote();
    FenetreHote(const FenetreHote&) = delete;
    FenetreHote& operator=(const FenetreHote&) = delete;

    // Opens the display, makes a window the size the editor asks for, shows
    // it and opens the editor into it. False, with Erreur() saying why, when
    // there is no display, no editor or the editor refuses.
    bool Ouvre();
    // Closes the editor and the window; the display stays open for another
    // Ouvre().
    void Ferme();
    bool Ouverte() const { return fenetre_ != 0; }
    // The X window the editor opens into; 0 while closed.
    unsigned long Id() const { return fenetre_; }
    const std::string& Erreur() const { return erreur_; }
    int Largeur() const { return largeur_; }
    int Hauteur() const { return hauteur_; }
    long Idles() const { return idles_; }
    // CPU time this thread spent in the editor's idle calls so far.
    long long NsCpuIdle() const { return nsCpuIdle_; }
    // CPU time of the whole process so far, all threads.
    static long long NsCpuProcessus();
    // The plug-in's request for another editor size (audioMasterSizeWindow):
    // the window takes it. False when closed or for an empty size.
    bool Redimensionne(int largeur, int hauteur);

    // Idles the editor every kPeriodeIdleMs for `ms` milliseconds (at least
    // once), answering the window's own events in between.
    void Attend(int ms);
    // Idles the editor once, a period after the start of the last idle at
    // the soonest, as a host's timer does however long the caller spent in
    // between: a count of these idles stands for time the editor saw pass.
    void IdleSuivante();
    Image Capture();
    // Any window of the display, read from the screen as Capture() reads
    // this one: a dialog the plug-in opens beside its editor, read from
    // another thread on that thread's own connection. Empty when X refuses.
    static Image CaptureDe(_XDisplay* affichage, unsigned long fenetre, int largeur, int hauteur);

    // Pointer gestures in window coordinates, through XTest. Each step idles
    // the editor once so that it sees the events in order.
    void Deplace(int x, int y);
    void Presse(int bouton = 1);
    void Relache(int bouton = 1);
    void Clique(int x, int y, int bouton = 1);
    void Glisse(int x1, int y1, int x2, int y2, int pas);
    // Presses and releases the key of an X key symbol (XK_...), delivered
    // where the keyboard focus and the pointer send it.
    void Touche(unsigned long symbole);
    // Moves the window on the screen, as a user dragging its title does.
    void DeplaceFenetre(int x, int y);

    // Binary PPM (P6), the simplest image format every viewer reads.
    static bool EcritPpm(const Image& image, const std::string& chemin);

private:
    VstIntPtr Dispatch(int opcode, VstIntPtr value = 0, void* ptr = nullptr);
    bool TailleEditeur();
    void AttendAffichage();
    void AttendTaille();
    void UnIdle();

    AEffect* effet_;
    _XDisplay* affichage_ = nullptr;
    unsigned long fenetre_ = 0;
    int largeur_ = 0;
    int hauteur_ = 0;
    long idles_ = 0;
    std::chrono::steady_clock::time_point debutDerniereIdle_{};
    long long nsCpuIdle_ = 0;
    std::string erreur_;
};
