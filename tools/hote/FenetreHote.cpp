/*
 * Hosts a VST2 plug-in's editor in an X11 window for tests. The window is sized from the editor's
 * rectangle and handed to the editor, which is then driven by effEditIdle calls at a fixed period.
 * Pointer and key events are faked through XTest, and the window's pixels are read back. The
 * display, the window (0 means closed, and then each input method does nothing), the size and the
 * idle timing and CPU counters are shared by every method. Ouvre must come before any input. After
 * each faked event comes an XSync and one idle, so that the editor handles it before the next
 * event.
 */
#include "FenetreHote.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

#include <time.h>

namespace
{
// Nanoseconds read from the given clock. If clock_gettime fails, the zeroed timespec gives 0.
long long NsCpu(clockid_t horloge)
{
    timespec t{};
    clock_gettime(horloge, &t);
    return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

// How long a newly mapped window may take to show before the editor opens.
constexpr int kAttenteAffichageMs = 2000;
// StructureNotifyMask brings the MapNotify that AttendAffichage waits for.
constexpr int kMasqueEvenements = StructureNotifyMask | ExposureMask;
} // namespace

FenetreHote::FenetreHote(AEffect* effet) : effet_(effet) {}

// The CPU time of the whole process, beside nsCpuIdle_, which counts only this thread's time
// inside effEditIdle.
long long FenetreHote::NsCpuProcessus()
{
    return NsCpu(CLOCK_PROCESS_CPUTIME_ID);
}

// Ferme comes first because it sends effEditClose while the window and display still exist.
FenetreHote::~FenetreHote()
{
    Ferme();
    if (affichage_ != nullptr)
        XCloseDisplay(affichage_);
}

VstIntPtr FenetreHote::Dispatch(int opcode, VstIntPtr value, void* ptr)
{
    return effet_->dispatcher(effet_, opcode, 0, value, ptr, 0.0f);
}

// The plug-in writes a pointer to its own ERect into rect. A missing, empty or inverted rectangle
// is refused, and the stored size is left as it was.
bool FenetreHote::TailleEditeur()
{
    ERect* rect = nullptr;
    Dispatch(effEditGetRect, 0, &rect);
    if (rect == nullptr || rect->right <= rect->left || rect->bottom <= rect->top)
    {
        erreur_ = "the plug-in gives no editor size";
        return false;
    }
    largeur_ = rect->right - rect->left;
    hauteur_ = rect->bottom - rect->top;
    return true;
}

// Closing first lets Ouvre be called again. The display is opened once and kept for later
// openings.
bool FenetreHote::Ouvre()
{
    Ferme();
    if (effet_ == nullptr || (effet_->flags & effFlagsHasEditor) == 0)
    {
        erreur_ = "the plug-in has no editor";
        return false;
    }
    if (affichage_ == nullptr && (affichage_ = XOpenDisplay(nullptr)) == nullptr)
    {
        erreur_ = "no X display";
        return false;
    }
    if (!TailleEditeur())
        return false;
    const int ecran = DefaultScreen(affichage_);
    fenetre_ = XCreateSimpleWindow(affichage_, RootWindow(affichage_, ecran), 0, 0, unsigned(largeur_),
                                   unsigned(hauteur_), 0, BlackPixel(affichage_, ecran), BlackPixel(affichage_, ecran));
    XSelectInput(affichage_, fenetre_, kMasqueEvenements);
    XStoreName(affichage_, fenetre_, "korvane-hote");
    XMapRaised(affichage_, fenetre_);
    // The editor is opened only once the window is mapped, or once the wait runs out; the method
    // goes on either way.
    AttendAffichage();
    // A 0 result means failure: the window is destroyed and fenetre_ is reset, so later calls do
    // nothing.
    if (Dispatch(effEditOpen, 0, reinterpret_cast<void*>(fenetre_)) == 0)
    {
        erreur_ = "the editor did not open";
        XDestroyWindow(affichage_, fenetre_);
        XSync(affichage_, False);
        fenetre_ = 0;
        return false;
    }
    // The editor may ask for another size once its content is built.
    if (TailleEditeur())
    {
        XResizeWindow(affichage_, fenetre_, unsigned(largeur_), unsigned(hauteur_));
        AttendTaille();
    }
    Attend(kPeriodeIdleMs);
    return true;
}

// The size is stored before the resize, so that AttendTaille compares against it. No opcode tells
// the editor; only the X window changes.
bool FenetreHote::Redimensionne(int largeur, int hauteur)
{
    if (fenetre_ == 0 || largeur <= 0 || hauteur <= 0)
        return false;
    largeur_ = largeur;
    hauteur_ = hauteur;
    XResizeWindow(affichage_, fenetre_, unsigned(largeur_), unsigned(hauteur_));
    AttendTaille();
    return true;
}

void FenetreHote::AttendTaille()
{
    // The window manager grants the size; reading back a window smaller than
    // the size asked for would fail.
    XSync(affichage_, False);
    // When the time runs out, the wait ends silently and callers cannot tell.
    const auto fin = std::chrono::steady_clock::now() + std::chrono::milliseconds(kAttenteAffichageMs);
    while (std::chrono::steady_clock::now() < fin)
    {
        XWindowAttributes a;
        if (XGetWindowAttributes(affichage_, fenetre_, &a) != 0 && a.width == largeur_ && a.height == hauteur_)
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void FenetreHote::AttendAffichage()
{
    XSync(affichage_, False);
    const auto fin = std::chrono::steady_clock::now() + std::chrono::milliseconds(kAttenteAffichageMs);
    while (std::chrono::steady_clock::now() < fin)
    {
        XEvent e;
        // Only MapNotify events of this window are taken from the queue; any other event is left
        // for UnIdle.
        if (XCheckTypedWindowEvent(affichage_, fenetre_, MapNotify, &e))
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void FenetreHote::Ferme()
{
    if (fenetre_ == 0)
        return;
    Dispatch(effEditClose);
    XDestroyWindow(affichage_, fenetre_);
    XSync(affichage_, False);
    fenetre_ = 0;
}

void FenetreHote::UnIdle()
{
    while (XPending(affichage_) > 0)
    {
        XEvent e;
        XNextEvent(affichage_, &e); // the host's window draws nothing itself
    }
    // The start time is stored before the dispatch, so IdleSuivante spaces out the starts of
    // idles. Only this thread's CPU spent inside effEditIdle is added.
    debutDerniereIdle_ = std::chrono::steady_clock::now();
    const long long avant = NsCpu(CLOCK_THREAD_CPUTIME_ID);
    Dispatch(effEditIdle);
    nsCpuIdle_ += NsCpu(CLOCK_THREAD_CPUTIME_ID) - avant;
    ++idles_;
}

// The do-while gives at least one idle, even for ms ≤ 0. With ms 50 and a period of 20, idles run
// at 0, 20 and 40. An idle that is late makes sleep_until return at once, so the calls catch up.
void FenetreHote::Attend(int ms)
{
    if (fenetre_ == 0)
        return;
    const auto debut = std::chrono::steady_clock::now();
    const auto fin = debut + std::chrono::milliseconds(std::max(ms, 0));
    auto prochain = debut;
    do
    {
        std::this_thread::sleep_until(prochain);
        UnIdle();
        prochain += std::chrono::milliseconds(kPeriodeIdleMs);
    } while (prochain < fin);
}

void FenetreHote::IdleSuivante()
{
    if (fenetre_ == 0)
        return;
    // If a period has already passed since the last idle started, the idle runs at once.
    std::this_thread::sleep_until(debutDerniereIdle_ + std::chrono::milliseconds(kPeriodeIdleMs));
    UnIdle();
}

FenetreHote::Image FenetreHote::Capture()
{
    if (fenetre_ == 0)
        return Image();
    return CaptureDe(affichage_, fenetre_, largeur_, hauteur_);
}

// XSync first, so that requests already sent have been handled before the read. If XGetImage
// fails, the image is returned as Image() built it. Each pixel keeps its low 24 bits, which
// EcritPpm reads as red, green and blue from the high byte down.
FenetreHote::Image FenetreHote::CaptureDe(_XDisplay* affichage, unsigned long fenetre, int largeur, int hauteur)
{
    Image image;
    XSync(affichage, False);
    XImage* x = XGetImage(affichage, fenetre, 0, 0, unsigned(largeur), unsigned(hauteur), AllPlanes, ZPixmap);
    if (x == nullptr)
        return image;
    image.largeur = largeur;
    image.hauteur = hauteur;
    image.pixels.resize(size_t(largeur) * size_t(hauteur));
    for (int y = 0; y < hauteur; ++y)
        for (int xx = 0; xx < largeur; ++xx)
            image.pixels[size_t(y) * size_t(largeur) + size_t(xx)] = uint32_t(XGetPixel(x, xx, y)) & 0xFFFFFFu;
    XDestroyImage(x);
    return image;
}

void FenetreHote::Deplace(int x, int y)
{
    if (fenetre_ == 0)
        return;
    int ex = 0;
    int ey = 0;
    Window enfant = 0;
    const int ecran = DefaultScreen(affichage_);
    // XTest moves the pointer in screen coordinates, so the window-relative point is translated
    // through the root window.
    XTranslateCoordinates(affichage_, fenetre_, RootWindow(affichage_, ecran), x, y, &ex, &ey, &enfant);
    XTestFakeMotionEvent(affichage_, ecran, ex, ey, CurrentTime);
    XSync(affichage_, False);
    UnIdle();
}

void FenetreHote::Presse(int bouton)
{
    if (fenetre_ == 0)
        return;
    // `bouton` is an X button number. The press is synced and idled before the release, so the
    // editor sees both apart.
    XTestFakeButtonEvent(affichage_, unsigned(bouton), True, CurrentTime);
    XSync(affichage_, False);
    UnIdle();
}

void FenetreHote::Relache(int bouton)
{
    if (fenetre_ == 0)
        return;
    XTestFakeButtonEvent(affichage_, unsigned(bouton), False, CurrentTime);
    XSync(affichage_, False);
    UnIdle();
}

void FenetreHote::Clique(int x, int y, int bouton)
{
    Deplace(x, y);
    Presse(bouton);
    Relache(bouton);
}

void FenetreHote::Touche(unsigned long symbole)
{
    if (fenetre_ == 0)
        return;
    // The keysym is mapped to a keycode under the current keyboard mapping. The press and the
    // release are each followed by an idle.
    const unsigned int code = XKeysymToKeycode(affichage_, symbole);
    XTestFakeKeyEvent(affichage_, code, True, CurrentTime);
    XSync(affichage_, False);
    UnIdle();
    XTestFakeKeyEvent(affichage_, code, False, CurrentTime);
    XSync(affichage_, False);
    UnIdle();
}

void FenetreHote::DeplaceFenetre(int x, int y)
{
    if (fenetre_ == 0)
        return;
    XMoveWindow(affichage_, fenetre_, x, y);
    XSync(affichage_, False);
    UnIdle();
}

void FenetreHote::Glisse(int x1, int y1, int x2, int y2, int pas)
{
    // Each step is worked out with integer division and the last one lands on (x2, y2): from 0 to
    // 10 in 3 steps, the moves go to 3, 6 and 10.
    pas = std::max(pas, 1);
    Deplace(x1, y1);
    Presse();
    for (int i = 1; i <= pas; ++i)
        Deplace(x1 + (x2 - x1) * i / pas, y1 + (y2 - y1) * i / pas);
    Relache();
}

// Writes a binary P6 PPM: the header, then one row of three bytes per pixel at a time. The result
// is true only when fclose succeeds.
bool FenetreHote::EcritPpm(const Image& image, const std::string& chemin)
{
    FILE* f = std::fopen(chemin.c_str(), "wb");
    if (f == nullptr)
        return false;
    std::fprintf(f, "P6\n%d %d\n255\n", image.largeur, image.hauteur);
    std::vector<unsigned char> rangee(size_t(image.largeur) * 3);
    for (int y = 0; y < image.hauteur; ++y)
    {
        for (int x = 0; x < image.largeur; ++x)
        {
            const uint32_t p = image.Pixel(x, y);
            rangee[size_t(x) * 3] = static_cast<unsigned char>(p >> 16);
            rangee[size_t(x) * 3 + 1] = static_cast<unsigned char>(p >> 8);
            rangee[size_t(x) * 3 + 2] = static_cast<unsigned char>(p);
        }
        std::fwrite(rangee.data(), 1, rangee.size(), f);
    }
    return std::fclose(f) == 0;
}
