// The instrument's editor in a real X11 window: the plug-in's shared object
// loaded by our own host, its editor opened into the host's window, read back
// from the screen and driven by XTest, as a user sees and drives it. The
// sound it leaves behind is checked against the same change made through
// setParameter. Needs an X server with a window manager (Xvfb + evilwm).
#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "CJuceFileIO.h"
#include "CMapLookAndFeel.h"
#include "CTooltipSupport.h"
#include "Cable.h"
#include "ComparaisonImage.h"
#include "DspTestSupport.h"
#include "FenetreHote.h"
#include "FichierParametres.h"
#include "LenteurSanitiseur.h"
#include "HoteVst.h"
#include "LearnMenuSupport.h"
#include "NomsSorties.h"
#include "ParamDefaults.h"
#include "Physics.h"
#include "PlacesBarre.h"
#include "PlacesPages.h"
#include "PluginSpecific.h"
#include "TableConnexions.h"
#include "TempDataRoot.h"
#include "AFrame.h"
#include "ZelkBar.h"
#include "ZelkEditor.h"
#include "ZelkPanel.h"
#include "ZonesPages.h"

// Xlib's macros (None, Bool, Status) clash with the test framework's names:
// both come last.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace
{
constexpr float kFrequence = 44100.0f;
constexpr int kTailleBloc = 256;
// A held middle C, long enough for any attack to settle.
constexpr unsigned char kNote = 60;
constexpr unsigned char kVelocite = 100;
constexpr long kEchantillonsNote = 22050;
// Level figures leave out the attack.
constexpr long kDebutMesure = 4410;

// The editor's window: the toolbar, then the content panel scrolled to the
// page shown.
constexpr int kLargeurEditeur = ZelkPanel::kWidth;
constexpr int kHauteurEditeur = ZelkEditor::kDefaultWindowHeight;
constexpr int kHauteurReduite = ZelkPanel::kReducedHeight;
constexpr int kBarre = ZelkPanel::kToolbarHeight;
struct Point
{
    int x, y;
};
// The toolbar's page buttons: sequencer, design, keyboard, the keyboard
// alone in a reduced window.
constexpr Point kBoutonsPages[4] = {{892, 12}, {921, 12}, {950, 12}, {980, 12}};
// The sub-bank's preset menu and the preset's name.
constexpr Point kMenuPresets = {307, 11};
constexpr int kNomPreset[4] = {312, 3, 93, 17}; // x, y, width, height
// Content panel offsets of the pages shown here.
const int kDefilementConception = ZelkPanel::pageOffset(ZelkPanel::DESIGN_PAGE);
const int kDefilementClavier = ZelkPanel::pageOffset(ZelkPanel::KEYBOARD_PAGE);
constexpr int kHautConception = placesPages::kDesignBounds.y;
constexpr int kHautClavier = placesPages::kKeyboardBounds.y;
constexpr int kGaucheConception = placesPages::kDesignBounds.x;
// On the keyboard page: the general volume knob (44 x 45).
constexpr int kVolumeGeneral = 342;
constexpr Point kBoutonVolume = {586 + 22, 30 + 22};
constexpr int kGlissementVolume = 100;
constexpr float kVolumeDepart = 1.0f;
// On the design page: oscillator 1's saw output and amplifier 1's input,
// 19-pixel jacks.
constexpr int kEntreeVca1 = 660;
constexpr long kSortieScieOsc1 = 0;
constexpr float kDebranche = -1.0f;
constexpr long kDeclencheurVca1 = 699;
constexpr long kDeclencheurVca2 = 700;
constexpr Point kJackScieOsc1 = {116 + 9, 464 + 9};
constexpr Point kJackEntreeVca1 = {901 + 9, 552 + 9};
// The connection manager rebuilds its cables within 500 ms of a change; the
// editor repaints at most 34 ms later, at the host's next idle.
constexpr int kDelaiCableMs = 500 * kLenteurSanitiseur;
constexpr int kRepeintMs = (34 + FenetreHote::kPeriodeIdleMs) * kLenteurSanitiseur;
// Reading the window back takes a few milliseconds more.
constexpr int kDelaiMesureMs = 100 * kLenteurSanitiseur;
// A cable crossing the area between the jacks, away from them.
constexpr int kMargeJack = 20;
constexpr long kPixelsCable = 200;
constexpr int kPasColonnes = 4; // pixels between the columns a cable must cross
// The preset chosen from the menu: the second of the first sub-bank.
constexpr int kPresetChoisi = 1;
constexpr int kSurvolMenuMs = 300;
constexpr int kCycles = 10;
// A place outside the window for the pointer, so that no hover shows.
constexpr Point kHors = {kLargeurEditeur + 60, 10};
// What the widgets need to settle after a page change or a click: a few
// repaints (every 34 ms) and the cables' motion.
constexpr int kReposMs = 400;
constexpr int kIntervalleImmobileMs = 100;
constexpr int kImagesImmobile = 30;

Point SurConception(Point p)
{
    return {kGaucheConception + p.x, kHautConception + p.y - kDefilementConception + kBarre};
}

Point SurClavierReduit(Point p)
{
    return {p.x, kHautClavier + p.y - kDefilementClavier + kBarre};
}

// X errors from every connection of the process (the host's, the plug-in's
// toolkit's, a watching thread's): counted, not fatal. Installed after the
// editor has opened, because the toolkit sets its own handler when it first
// reaches the display.
struct ErreursX
{
    static inline std::atomic<int> sCompte{0};
    static int Compte(Display*, XErrorEvent*)
    {
        ++sCompte;
        return 0;
    }
    XErrorHandler precedent = nullptr;
    bool pose = false;
    void Pose()
    {
        XErrorHandler ancien = XSetErrorHandler(&Compte);
        if (!pose)
            precedent = ancien;
        pose = true;
    }
    ~ErreursX()
    {
        if (pose)
            XSetErrorHandler(precedent);
    }
};

std::string RacineDonnees()
{
    const char* r = std::getenv("KORVANE2_DATA_ROOT");
    return r != nullptr ? r : "";
}

// A plug-in instance of the shared object, started as a host starts it.
struct Instrument
{
    HoteVst hote;
    Instrument()
    {
        EXPECT_TRUE(hote.Charge(KORVANE2_SO)) << hote.Erreur();
        hote.Demarre(kFrequence, kTailleBloc);
    }
    ~Instrument() { hote.Ferme(); }
    AEffect* Effet() const { return hote.Effet(); }
    float Parametre(int index) const { return Effet()->getParameter(Effet(), index); }
    void Pose(int index, float valeur) const { Effet()->setParameter(Effet(), index, valeur); }

    // Both channels of a held note from the current position, left then right.
    std::vector<float> NoteTenue()
    {
        const long debut = hote.Position();
        std::vector<float> g, d;
        hote.Rend({{debut, {0x90, kNote, kVelocite}}}, g, d, kEchantillonsNote, kTailleBloc);
        g.insert(g.end(), d.begin(), d.end());
        return g;
    }
};

// The editor of an instrument open in the host's window, which follows the
// size the editor asks for.
struct Editeur
{
    Instrument& instrument;
    FenetreHote fenetre;
    explicit Editeur(Instrument& i) : instrument(i), fenetre(i.Effet())
    {
        instrument.hote.redimensionne = [this](int l, int h) { return fenetre.Redimensionne(l, h); };
    }
    ~Editeur()
    {
        fenetre.Ferme();
        instrument.hote.redimensionne = nullptr;
    }
    bool Ouvre()
    {
        if (!fenetre.Ouvre())
            return false;
        Repos();
        return true;
    }
    // The pointer leaves the window, then the editor settles.
    void Repos()
    {
        fenetre.Deplace(kHors.x, kHors.y);
        fenetre.Attend(kReposMs);
    }
    // What the window shows once two images a few repaints apart are the
    // same (the cables hang still), or after a few seconds.
    FenetreHote::Image Immobile()
    {
        FenetreHote::Image avant = fenetre.Capture();
        for (int i = 0; i < kImagesImmobile; ++i)
        {
            fenetre.Attend(kIntervalleImmobileMs);
            FenetreHote::Image image = fenetre.Capture();
            if (image.pixels == avant.pixels)
                break;
            avant = std::move(image);
        }
        return avant;
    }
    void Page(int bouton)
    {
        fenetre.Clique(kBoutonsPages[bouton].x, kBoutonsPages[bouton].y);
        Repos();
    }
};

juce::Image VersJuce(const FenetreHote::Image& image, int x = 0, int y = 0, int largeur = -1, int hauteur = -1)
{
    largeur = largeur < 0 ? image.largeur : largeur;
    hauteur = hauteur < 0 ? image.hauteur : hauteur;
    juce::Image j(juce::Image::RGB, largeur, hauteur, false);
    for (int yy = 0; yy < hauteur; ++yy)
        for (int xx = 0; xx < largeur; ++xx)
            j.setPixelAt(xx, yy, juce::Colour(image.Pixel(x + xx, y + yy) | 0xFF000000u));
    return j;
}

// A failed comparison leaves the window's picture in `echecs`, under the
// reference's name: where a failing run's pictures are looked for, unless
// the test fails a comparison on purpose.
ComparaisonImage CompareAvecReference(const juce::Image& image, const std::string& nom,
                                      const std::vector<ComparaisonImage::Region>& regions = {},
                                      const std::string& echecs = KORVANE_IMAGE_FAILURES_DIR)
{
    return ComparaisonImage::Compare(image, std::string(KORVANE_REFERENCES_DIR) + "/" + nom + ".png", echecs,
                                     regions);
}

// What each page button shows: the page, its place in the content panel
// and its controls from the inventories the page builds from.
struct PageFenetre
{
    const char* reference;
    int page; // the content panel's page, whose offset the panel scrolls to
    const placesPages::Bounds& bornes;
    std::vector<juce::Rectangle<int>> (*zones)();
    int hauteur; // of the window
};
const PageFenetre kPagesFenetre[4] = {
    {"window-page-1", ZelkPanel::SEQUENCER_PAGE, placesPages::kSequencerBounds, zonesPages::Sequenceur,
     kHauteurEditeur},
    {"window-page-2", ZelkPanel::DESIGN_PAGE, placesPages::kDesignBounds, zonesPages::Conception, kHauteurEditeur},
    {"window-page-3", ZelkPanel::KEYBOARD_PAGE, placesPages::kKeyboardBounds, zonesPages::Clavier, kHauteurEditeur},
    {"window-page-4", ZelkPanel::KEYBOARD_PAGE, placesPages::kKeyboardBounds, zonesPages::Clavier, kHauteurReduite},
};

// The controls a page shows whole in the window, in window pixels: each
// moved by the page's place in the content panel, the panel's scroll (the
// page's offset, or less where the panel's last row reaches the window's
// bottom) and the toolbar above it.
std::vector<ComparaisonImage::Region> RegionsFenetre(const PageFenetre& p)
{
    const juce::Rectangle<int> visible(0, kBarre, kLargeurEditeur, p.hauteur - kBarre);
    const int defilement = std::min(ZelkPanel::pageOffset(p.page), ZelkPanel::kHeight - visible.getHeight());
    const int dy = p.bornes.y - defilement + kBarre;
    std::vector<ComparaisonImage::Region> regions;
    for (const juce::Rectangle<int>& z : p.zones())
    {
        const juce::Rectangle<int> zone = z.translated(p.bornes.x, dy);
        if (visible.contains(zone))
            regions.push_back({"control at " + zone.toString().toStdString(), zone});
    }
    return regions;
}

// Columns between two jacks where no pixel changed from `sans` to `avec`,
// from the higher jack down to the lower one and a sagging cable's depth
// below it: a cable drawn along its whole path leaves none.
int ColonnesSansCable(const FenetreHote::Image& sans, const FenetreHote::Image& avec, Point de, Point a)
{
    const int haut = std::min(de.y, a.y) - kMargeJack;
    const int bas = std::min(sans.hauteur, std::max(de.y, a.y) + static_cast<int>(Cable::kSag) + kMargeJack);
    int vides = 0;
    for (int x = std::min(de.x, a.x) + kMargeJack; x < std::max(de.x, a.x) - kMargeJack; x += kPasColonnes)
    {
        bool change = false;
        for (int y = std::max(0, haut); y < bas && !change; ++y)
            change = sans.Pixel(x, y) != avec.Pixel(x, y);
        vides += change ? 0 : 1;
    }
    return vides;
}

// Pixels of a window area that differ between two images of it.
long PixelsChanges(const FenetreHote::Image& a, const FenetreHote::Image& b, int x0, int y0, int x1, int y1)
{
    if (a.largeur != b.largeur || a.hauteur != b.hauteur || x1 > a.largeur || y1 > a.hauteur)
    {
        ADD_FAILURE() << "images of " << a.largeur << "x" << a.hauteur << " and " << b.largeur << "x" << b.hauteur;
        return 0;
    }
    long n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            n += a.Pixel(x, y) != b.Pixel(x, y) ? 1 : 0;
    return n;
}

// Pixels of an image's area x0..x1, y0..y1 within `ecart` of a colour on
// each channel.
long PixelsProches(const FenetreHote::Image& image, int x0, int y0, int x1, int y1, uint32_t couleur, int ecart)
{
    long n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
        {
            const uint32_t p = image.Pixel(x, y);
            bool proche = true;
            for (int canal = 0; canal < 3; ++canal)
            {
                const int decalage = canal * 8;
                proche = proche && std::abs(int((p >> decalage) & 0xFF) - int((couleur >> decalage) & 0xFF)) <= ecart;
            }
            n += proche ? 1 : 0;
        }
    return n;
}

// The share of an image exactly of one colour.
double PartDe(const FenetreHote::Image& image, uint32_t couleur)
{
    const long surface = long(image.largeur) * image.hauteur;
    return surface > 0 ? double(PixelsProches(image, 0, 0, image.largeur, image.hauteur, couleur, 0)) / double(surface)
                       : 0.0;
}

// The vertical scroll between two images of the window's rows haut..bas:
// the s for which the most rows of `apres` equal those s lower in `avant`
// (negative: higher), among |s| <= maxi; INT_MIN when under nine rows in
// ten of the overlap match (no clean scroll).
int Defilement(const FenetreHote::Image& avant, const FenetreHote::Image& apres, int haut, int bas, int maxi)
{
    auto empreintes = [&](const FenetreHote::Image& image) {
        std::vector<size_t> e;
        for (int y = haut; y < bas; ++y)
        {
            size_t h = 0;
            for (int x = 0; x < image.largeur; ++x)
                h = h * 1000003u ^ image.Pixel(x, y);
            e.push_back(h);
        }
        return e;
    };
    const std::vector<size_t> a = empreintes(avant);
    const std::vector<size_t> b = empreintes(apres);
    const int n = static_cast<int>(a.size());
    int meilleur = INT_MIN;
    double part = 0.0;
    for (int s = -maxi; s <= maxi; ++s)
    {
        int egales = 0, comparees = 0;
        for (int y = std::max(0, -s); y < std::min(n, n - s); ++y, ++comparees)
            egales += b[size_t(y)] == a[size_t(y + s)] ? 1 : 0;
        const double p = comparees > 0 ? double(egales) / comparees : 0.0;
        if (p > part)
        {
            part = p;
            meilleur = s;
        }
    }
    constexpr double kPartMin = 0.9;
    return part >= kPartMin ? meilleur : INT_MIN;
}

double NiveauDb(const std::vector<float>& gaucheDroite)
{
    const long n = static_cast<long>(gaucheDroite.size() / 2);
    double somme = 0.0;
    long compte = 0;
    for (long canal = 0; canal < 2; ++canal)
        for (long i = kDebutMesure; i < n; ++i)
        {
            const double v = gaucheDroite[static_cast<size_t>(canal * n + i)];
            somme += v * v;
            ++compte;
        }
    return 10.0 * std::log10(somme / double(std::max(compte, 1L)) + 1e-30);
}

float EcartMax(const std::vector<float>& a, const std::vector<float>& b)
{
    float e = a.size() == b.size() ? 0.0f : 1e9f;
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i)
        e = std::max(e, std::fabs(a[i] - b[i]));
    return e;
}

// Unplugs every cable, or every one but the amplifiers' triggers. Cables
// swing for seconds after a page change; with the triggers alone the patch
// still plays once something reaches an amplifier, and no other cable
// crosses the area where a new one must show or swings as the pointer passes.
void Debranche(Instrument& i, bool sansDeclencheurs)
{
    for (long p = kPremierParametreConnexion; p <= kDernierParametreConnexion; ++p)
        if (sansDeclencheurs || (p != kDeclencheurVca1 && p != kDeclencheurVca2))
            i.Pose(static_cast<int>(p), kDebranche);
}

// The editors opened meanwhile keep their cables at rest.
struct CablesAuRepos
{
    CablesAuRepos() { setenv(Physics::kAtRestVariable, "1", 1); }
    ~CablesAuRepos() { unsetenv(Physics::kAtRestVariable); }
    CablesAuRepos(const CablesAuRepos&) = delete;
    CablesAuRepos& operator=(const CablesAuRepos&) = delete;
};

void SeulsDeclencheurs(Instrument& i)
{
    Debranche(i, false);
}

// A preset file as the plug-in's own reader reads it: every parameter it names.
class LectureFichier : public FichierParametres::Cible
{
public:
    void Affecte(long index, float valeur) override { valeurs[index] = valeur; }
    long IndexSortie(const char* nom) const override { return ::IndexSortie(nom); }
    std::map<long, float> valeurs;
};

bool LitParametres(const std::string& chemin, LectureFichier& lecture)
{
    PluginSpecific noms{"Korvane2", "ZELK"};
    CJuceFileIO io(&noms);
    if (io.OpenAbsolute(chemin.c_str(), "rt") != 0)
        return false;
    FichierParametres::Lit(io, lecture, nullptr);
    io.Close();
    return true;
}

std::string LitTexte(const std::string& chemin)
{
    std::ifstream f(chemin, std::ios::binary);
    std::string s((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    return s.substr(0, s.find('\0'));
}

// The top-most mapped override-redirect window other than `sauf`: a popup.
bool TrouvePopup(Display* d, unsigned long sauf, XWindowAttributes& popup)
{
    Window racine = 0, parent = 0;
    Window* enfants = nullptr;
    unsigned int n = 0;
    if (XQueryTree(d, DefaultRootWindow(d), &racine, &parent, &enfants, &n) == 0)
        return false;
    bool trouve = false;
    for (unsigned int i = n; i-- > 0 && !trouve;)
    {
        XWindowAttributes a;
        if (enfants[i] != sauf && XGetWindowAttributes(d, enfants[i], &a) != 0 && a.map_state == IsViewable &&
            a.override_redirect != 0)
        {
            popup = a;
            trouve = true;
        }
    }
    if (enfants != nullptr)
        XFree(enfants);
    return trouve;
}

// The popup the last click opened, as soon as it shows.
bool AttendPopup(Editeur& e, Display* d, XWindowAttributes& popup)
{
    constexpr int kIdlesPopup = 50;
    bool ouvert = false;
    for (int i = 0; i < kIdlesPopup && !ouvert; ++i)
    {
        e.fenetre.Attend(FenetreHote::kPeriodeIdleMs);
        ouvert = TrouvePopup(d, e.fenetre.Id(), popup);
    }
    return ouvert;
}

// Where a window's top left corner stands on the screen.
Point OrigineFenetre(Display* d, unsigned long fenetre)
{
    Point p{0, 0};
    Window enfant = 0;
    XTranslateCoordinates(d, fenetre, DefaultRootWindow(d), 0, 0, &p.x, &p.y, &enfant);
    return p;
}

// The viewable window titled `titre` among the descendants of `depuis`,
// however deep the window manager's frames put it; 0 when none.
Window TrouveParTitre(Display* d, Window depuis, const std::string& titre)
{
    Window racine = 0, parent = 0;
    Window* enfants = nullptr;
    unsigned int n = 0;
    if (XQueryTree(d, depuis, &racine, &parent, &enfants, &n) == 0)
        return 0;
    Window trouvee = 0;
    for (unsigned int i = 0; i < n && trouvee == 0; ++i)
    {
        XWindowAttributes a;
        XTextProperty nom{};
        if (XGetWindowAttributes(d, enfants[i], &a) != 0 && a.map_state == IsViewable &&
            XGetWMName(d, enfants[i], &nom) != 0 && nom.value != nullptr)
        {
            if (std::string(reinterpret_cast<const char*>(nom.value), nom.nitems) == titre)
                trouvee = enfants[i];
            XFree(nom.value);
        }
        if (trouvee == 0)
            trouvee = TrouveParTitre(d, enfants[i], titre);
    }
    if (enfants != nullptr)
        XFree(enfants);
    return trouvee;
}

bool Visible(Display* d, Window fenetre)
{
    XWindowAttributes a;
    return XGetWindowAttributes(d, fenetre, &a) != 0 && a.map_state == IsViewable;
}

// A dialog in the plug-in's look shows mostly the look's background: text,
// fields and buttons take the rest.
constexpr double kPartFondMin = 0.5;

// A dialog as a watching thread saw it: once shown and painted, then closed.
struct DialogueGuette
{
    bool montre = false;
    bool fermeeParEchap = false;
    FenetreHote::Image image;
};

// Waits for a dialog's window, while the thread that opened it is held in
// the dialog's own loop; reads it from the screen until it shows mostly
// `fond` (or time runs out), then closes it as a user does: pointer over
// it, Escape. One that Escape leaves open gets the window manager's close, so
// that the loop it holds ends. Runs on its own display connection.
DialogueGuette GuetteDialogue(const std::string& titre, uint32_t fond)
{
    constexpr int kDelaiDialogueMs = 3000 * kLenteurSanitiseur;
    DialogueGuette vu;
    Display* d = XOpenDisplay(nullptr);
    if (d == nullptr)
        return vu;
    const auto attente = [](int ms) {
        return std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    };
    const auto pause = [] { std::this_thread::sleep_for(std::chrono::milliseconds(FenetreHote::kPeriodeIdleMs)); };
    auto fin = attente(kDelaiDialogueMs);
    Window dialogue = 0;
    while ((dialogue = TrouveParTitre(d, DefaultRootWindow(d), titre)) == 0 && std::chrono::steady_clock::now() < fin)
        pause();
    XWindowAttributes a{};
    vu.montre = dialogue != 0 && XGetWindowAttributes(d, dialogue, &a) != 0;
    if (!vu.montre)
    {
        XCloseDisplay(d);
        return vu;
    }
    do
    {
        vu.image = FenetreHote::CaptureDe(d, dialogue, a.width, a.height);
        if (PartDe(vu.image, fond) > kPartFondMin)
            break;
        pause();
    } while (std::chrono::steady_clock::now() < fin);

    // Escape goes where the keyboard's focus is: the toolkit gives it to its
    // modal window, and the window manager to the window the pointer enters.
    const Point origine = OrigineFenetre(d, dialogue);
    XTestFakeMotionEvent(d, DefaultScreen(d), origine.x + a.width / 2, origine.y + a.height / 2, CurrentTime);
    XSync(d, False);
    fin = attente(kDelaiDialogueMs);
    Window focus = 0;
    int retour = 0;
    while (XGetInputFocus(d, &focus, &retour), focus != dialogue && std::chrono::steady_clock::now() < fin)
        pause();
    const unsigned int echap = XKeysymToKeycode(d, XK_Escape);
    XTestFakeKeyEvent(d, echap, True, CurrentTime);
    XTestFakeKeyEvent(d, echap, False, CurrentTime);
    XSync(d, False);
    fin = attente(kDelaiDialogueMs);
    while (Visible(d, dialogue) && std::chrono::steady_clock::now() < fin)
        pause();
    vu.fermeeParEchap = !Visible(d, dialogue);
    if (!vu.fermeeParEchap)
    {
        XEvent fermeture{};
        fermeture.xclient.type = ClientMessage;
        fermeture.xclient.window = dialogue;
        fermeture.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
        fermeture.xclient.format = 32;
        fermeture.xclient.data.l[0] = long(XInternAtom(d, "WM_DELETE_WINDOW", False));
        fermeture.xclient.data.l[1] = CurrentTime;
        XSendEvent(d, dialogue, False, NoEventMask, &fermeture);
        XSync(d, False);
    }
    XCloseDisplay(d);
    return vu;
}

} // namespace

TEST(EditeurFenetre, EachPageShowsAsItsStoredImage)
{
    // With the preset's cables, held at rest so that every run sees them in
    // the same place (left alone they creep for minutes after a page change).
    CablesAuRepos repos;
    Instrument instrument;
    Editeur e(instrument);
    ASSERT_TRUE(e.Ouvre()) << e.fenetre.Erreur();
    EXPECT_EQ(e.fenetre.Largeur(), kLargeurEditeur);
    EXPECT_EQ(e.fenetre.Hauteur(), kHauteurEditeur);
    for (int page = 0; page < 4; ++page)
    {
        const PageFenetre& p = kPagesFenetre[page];
        SCOPED_TRACE(p.reference);
        e.Page(page);
        const FenetreHote::Image image = e.Immobile();
        EXPECT_EQ(image.largeur, kLargeurEditeur);
        EXPECT_EQ(image.hauteur, p.hauteur);
        const std::vector<ComparaisonImage::Region> regions = RegionsFenetre(p);
        EXPECT_FALSE(regions.empty());
        const ComparaisonImage c = CompareAvecReference(VersJuce(image), p.reference, regions);
        EXPECT_TRUE(c.conforme) << c.message;
    }
}

// A window picture is compared control by control: one knob erased from
// the stored design page fails its own region, although the picture as a
// whole stays within its share of differing pixels. The erased picture
// goes to a folder of its own: left among the failures, under the design
// page's name, it passed for a window that had not drawn that knob (and
// the cable over it) whenever the page's real test failed in the same run.
TEST(EditeurFenetre, OneControlDifferingFailsItsRegionOfTheWindow)
{
    if (std::getenv("KORVANE_UPDATE_REFERENCES") != nullptr)
        GTEST_SKIP() << "references being written";
    const PageFenetre& p = kPagesFenetre[1];
    const juce::Image reference =
        juce::ImageFileFormat::loadFrom(juce::File(std::string(KORVANE_REFERENCES_DIR) + "/" + p.reference + ".png"));
    ASSERT_TRUE(reference.isValid());
    const std::vector<ComparaisonImage::Region> regions = RegionsFenetre(p);
    ASSERT_FALSE(regions.empty());
    // The design page's first control: a driver's frequency knob.
    const juce::Rectangle<int> bouton = regions.front().zone;
    juce::Image efface = reference.createCopy();
    efface.clear(bouton, efface.getPixelAt(bouton.getX() - 1, bouton.getY() - 1));
    // A temporary folder, gone when the test ends.
    const TempDataRoot dossierEchecs;
    EXPECT_TRUE(CompareAvecReference(reference.createCopy(), p.reference, regions, dossierEchecs.Path()).conforme);
    const ComparaisonImage c = CompareAvecReference(efface, p.reference, regions, dossierEchecs.Path());
    EXPECT_FALSE(c.conforme) << "an erased knob passed";
    EXPECT_TRUE(dossierEchecs.Exists(std::string(p.reference) + "-actual.png")) << "the erased picture went elsewhere";
    EXPECT_GE(c.partProches, ComparaisonImage::kPartProchesMin) << "the whole picture alone would have failed";
    ASSERT_EQ(c.regionsDifferentes.size(), 1u) << c.message;
    EXPECT_EQ(c.regionsDifferentes.front(), regions.front().nom);
}

TEST(EditeurFenetre, DraggingTheGeneralVolumeDownPlaysAsTheValueSetDirectly)
{
    // From the top of its course, so that the drag ends inside it.
    std::vector<float> avant;
    {
        Instrument reference;
        reference.Pose(kVolumeGeneral, kVolumeDepart);
        avant = reference.NoteTenue();
    }
    ASSERT_GT(dsptest::Crete(avant), 0.01f) << "the first preset plays nothing";

    Instrument instrument;
    instrument.Pose(kVolumeGeneral, kVolumeDepart);
    const float depart = instrument.Parametre(kVolumeGeneral);
    float valeur = depart;
    {
        Editeur e(instrument);
        ASSERT_TRUE(e.Ouvre()) << e.fenetre.Erreur();
        e.Page(3);
        const Point b = SurClavierReduit(kBoutonVolume);
        e.fenetre.Glisse(b.x, b.y, b.x, b.y + kGlissementVolume, 20);
        e.Repos();
        valeur = instrument.Parametre(kVolumeGeneral);
        EXPECT_LT(valeur, depart);
        EXPECT_NE(std::find(instrument.hote.automatisations.begin(), instrument.hote.automatisations.end(),
                            kVolumeGeneral),
                  instrument.hote.automatisations.end());
    }
    const std::vector<float> apres = instrument.NoteTenue();

    Instrument direct;
    direct.Pose(kVolumeGeneral, valeur);
    const std::vector<float> attendu = direct.NoteTenue();

    const double baisse = NiveauDb(avant) - NiveauDb(apres);
    std::printf("general volume %.4f -> %.4f: %.2f dB lower\n", depart, valeur, baisse);
    EXPECT_GT(valeur, 0.0f);
    EXPECT_GE(baisse, 6.0);
    EXPECT_LT(EcartMax(apres, attendu), 1e-5f);
    EXPECT_NEAR(NiveauDb(apres), NiveauDb(attendu), 0.01);
}

TEST(EditeurFenetre, ACableDraggedBetweenJacksIsDrawnAndPlaysAsTheParameterSetDirectly)
{
    Instrument instrument;
    SeulsDeclencheurs(instrument);
    ASSERT_NE(instrument.Parametre(kEntreeVca1), float(kSortieScieOsc1));
    std::vector<float> avant;
    {
        Instrument reference;
        SeulsDeclencheurs(reference);
        avant = reference.NoteTenue();
    }
    {
        Editeur e(instrument);
        ASSERT_TRUE(e.Ouvre()) << e.fenetre.Erreur();
        ASSERT_EQ(e.fenetre.Hauteur(), kHauteurEditeur);
        const FenetreHote::Image sans = e.Immobile();
        const Point de = SurConception(kJackScieOsc1);
        const Point a = SurConception(kJackEntreeVca1);
        e.fenetre.Glisse(de.x, de.y, a.x, a.y, 30);
        const auto lache = std::chrono::steady_clock::now();
        e.fenetre.Deplace(kHors.x, kHors.y);
        EXPECT_EQ(instrument.Parametre(kEntreeVca1), float(kSortieScieOsc1));

        // The new cable shows between its jacks, away from them and along
        // its whole path, once the connection manager has rebuilt its cables
        // and the window has been repainted.
        long changes = 0;
        int vides = 1;
        long long delai = 0;
        while ((changes <= kPixelsCable || vides > 0) && delai <= kDelaiCableMs + kRepeintMs + kDelaiMesureMs)
        {
            e.fenetre.Attend(FenetreHote::kPeriodeIdleMs);
            delai = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - lache)
                        .count();
            const FenetreHote::Image avec = e.fenetre.Capture();
            changes = PixelsChanges(sans, avec, std::min(de.x, a.x) + kMargeJack, std::min(de.y, a.y),
                                    std::max(de.x, a.x) - kMargeJack, std::max(de.y, a.y) + kMargeJack);
            vides = ColonnesSansCable(sans, avec, de, a);
        }
        std::printf("cable drawn after %lld ms (%ld pixels, %d columns without it)\n", delai, changes, vides);
        EXPECT_GT(changes, kPixelsCable);
        EXPECT_EQ(vides, 0) << "the cable has gaps along its path";
        EXPECT_LE(delai, kDelaiCableMs + kRepeintMs);
    }
    const std::vector<float> apres = instrument.NoteTenue();

    Instrument direct;
    SeulsDeclencheurs(direct);
    direct.Pose(kEntreeVca1, float(kSortieScieOsc1));
    const std::vector<float> attendu = direct.NoteTenue();
    EXPECT_LT(EcartMax(apres, attendu), 1e-5f);
    EXPECT_GT(EcartMax(apres, avant), 1e-3f) << "the cable changed nothing";
}

TEST(EditeurFenetre, APresetChosenFromTheMenuIsShownAndLoadedAsItsFile)
{
    Instrument instrument;
    Editeur e(instrument);
    ASSERT_TRUE(e.Ouvre()) << e.fenetre.Erreur();
    Display* d = XOpenDisplay(nullptr);
    ASSERT_NE(d, nullptr);

    // The first sub-bank of the first (factory) bank, as the library keeps it.
    const std::string sousBanque = RacineDonnees() + "/save/P0/B0";
    int presets = 0;
    while (!LitTexte(sousBanque + "/I" + std::to_string(presets) + "/NomInstrument").empty())
        ++presets;
    ASSERT_GT(presets, kPresetChoisi);
    const std::string dossier = sousBanque + "/I" + std::to_string(kPresetChoisi);
    ASSERT_EQ(instrument.Parametre(kIndexSelecteurPreset), 0.0f);

    e.fenetre.Clique(kMenuPresets.x, kMenuPresets.y);
    XWindowAttributes popup{};
    ASSERT_TRUE(AttendPopup(e, d, popup)) << "no popup";
    // Entries of one height, one per preset of the sub-bank.
    const Point fenetre = OrigineFenetre(d, e.fenetre.Id());
    const int x = popup.x - fenetre.x + popup.width / 2;
    const int y = popup.y - fenetre.y + popup.height * (2 * kPresetChoisi + 1) / (2 * presets);
    // The menu takes a release as a choice only over an entry it has
    // highlighted, some time after it opened.
    e.fenetre.Deplace(x, y);
    e.fenetre.Attend(kSurvolMenuMs);
    e.fenetre.Clique(x, y);
    e.Repos();

    // The preset selector holds the preset's place in its sub-bank.
    EXPECT_FLOAT_EQ(instrument.Parametre(kIndexSelecteurPreset), float(kPresetChoisi) / float(presets));
    const FenetreHote::Image image = e.fenetre.Capture();
    const ComparaisonImage c = CompareAvecReference(
        VersJuce(image, kNomPreset[0], kNomPreset[1], kNomPreset[2], kNomPreset[3]), "window-preset-name");
    EXPECT_TRUE(c.conforme) << c.message;

    LectureFichier fichier;
    ASSERT_TRUE(LitParametres(dossier + "/Parametres", fichier));
    ASSERT_FALSE(fichier.valeurs.empty());
    int differents = 0;
    for (const auto& [index, valeur] : fichier.valeurs)
        // The selectors hold where the preset is, not what it is.
        if ((index < kIndexSelecteurBanque || index > kIndexSelecteurPreset) &&
            instrument.Parametre(static_cast<int>(index)) != valeur && ++differents <= 5)
            ADD_FAILURE() << "parameter " << index << ": " << instrument.Parametre(static_cast<int>(index))
                          << ", the file holds " << valeur;
    EXPECT_EQ(differents, 0);
    XCloseDisplay(d);
}

TEST(EditeurFenetre, OpensAndClosesTenTimesWithoutAnXError)
{
    Instrument instrument;
    ErreursX erreurs;
    ErreursX::sCompte = 0;
    for (int i = 0; i < kCycles; ++i)
    {
        Editeur e(instrument);
        ASSERT_TRUE(e.fenetre.Ouvre()) << "cycle " << i << ": " << e.fenetre.Erreur();
        erreurs.Pose();
        e.fenetre.Attend(3 * FenetreHote::kPeriodeIdleMs);
        e.fenetre.Clique(kBoutonsPages[i % 3].x, kBoutonsPages[i % 3].y);
        e.fenetre.Attend(3 * FenetreHote::kPeriodeIdleMs);
    }
    // Errors come back with the next round trip of each connection.
    Display* d = XOpenDisplay(nullptr);
    ASSERT_NE(d, nullptr);
    XSync(d, False);
    XCloseDisplay(d);
    EXPECT_EQ(ErreursX::sCompte.load(), 0);
}

// One wheel notch scrolls 30 pixels, and notch after notch the content
// scrolls down to its last row, under the toolbar's height.
TEST(EditeurFenetre, OneWheelNotchScrolls30PixelsDownToTheContentsLastRow)
{
    constexpr int kRoueBas = 5;
    constexpr int kCransMax = 40;
    Instrument instrument;
    Debranche(instrument, true);
    Editeur e(instrument);
    ASSERT_TRUE(e.Ouvre()) << e.fenetre.Erreur();
    const Point dedans = {kLargeurEditeur / 2, kBarre + 10};
    e.fenetre.Deplace(dedans.x, dedans.y);
    FenetreHote::Image avant = e.Immobile();
    std::vector<int> pas;
    for (int cran = 0; cran < kCransMax; ++cran)
    {
        e.fenetre.Clique(dedans.x, dedans.y, kRoueBas);
        e.fenetre.Attend(kRepeintMs);
        FenetreHote::Image apres = e.Immobile();
        const int s = Defilement(avant, apres, kBarre, kHauteurEditeur, AFrame::kPixelsParCran + kMargeJack);
        ASSERT_NE(s, INT_MIN) << "notch " << cran << ": no clean scroll";
        if (s == 0)
            break;
        pas.push_back(s);
        avant = std::move(apres);
    }
    ASSERT_FALSE(pas.empty()) << "the wheel scrolls nothing";
    EXPECT_EQ(pas.front(), AFrame::kPixelsParCran);
    int total = 0;
    for (int s : pas)
        total += s;
    EXPECT_EQ(kDefilementConception + total, ZelkPanel::kHeight - (kHauteurEditeur - kBarre));
}

// Whether Num Lock is on: the keypad then gives digits.
bool VerrouNumerique(Display* d)
{
    Window racine = 0, enfant = 0;
    int rx = 0, ry = 0, x = 0, y = 0;
    unsigned int masque = 0;
    XQueryPointer(d, DefaultRootWindow(d), &racine, &enfant, &rx, &ry, &x, &y, &masque);
    return (masque & Mod2Mask) != 0;
}

// Keys pressed in the editor's own window reach the editor as the host's key
// opcodes do: the keypad's page keys turn pages.
TEST(EditeurFenetre, PageKeysPressedInTheWindowTurnPages)
{
    Instrument instrument;
    Debranche(instrument, true);
    Editeur e(instrument);
    ASSERT_TRUE(e.Ouvre()) << e.fenetre.Erreur();
    Display* d = XOpenDisplay(nullptr);
    ASSERT_NE(d, nullptr);
    const bool verrou = VerrouNumerique(d);
    if (!verrou)
        e.fenetre.Touche(XK_Num_Lock);
    ASSERT_TRUE(VerrouNumerique(d));

    const Point dedans = {kLargeurEditeur / 2, kBarre + 10};
    e.fenetre.Deplace(dedans.x, dedans.y);
    const FenetreHote::Image conception = e.Immobile();
    e.fenetre.Touche(XK_KP_2);
    e.fenetre.Attend(kReposMs);
    const FenetreHote::Image sequenceur = e.Immobile();
    const int sautSequenceur = ZelkPanel::pageOffset(ZelkPanel::SEQUENCER_PAGE) - kDefilementConception;
    EXPECT_EQ(Defilement(conception, sequenceur, kBarre, kHauteurEditeur, -sautSequenceur + kMargeJack),
              sautSequenceur);
    e.fenetre.Touche(XK_KP_1);
    e.fenetre.Attend(kReposMs);
    EXPECT_EQ(Defilement(conception, e.Immobile(), kBarre, kHauteurEditeur, kMargeJack), 0);

    if (!verrou)
        e.fenetre.Touche(XK_Num_Lock);
    XCloseDisplay(d);
}

// Moving the host's window swings the cables soon after.
TEST(EditeurFenetre, MovingTheWindowSwingsTheCablesWithin200Ms)
{
    // The swing is made in the idle that sees the move and drawn at a
    // following one, so it is counted in the host's idle calls: 200 ms of
    // them at the host's period, however long the machine takes to read
    // the window back between two.
    constexpr long kIdlesBalancement = 200 / FenetreHote::kPeriodeIdleMs;
    constexpr int kDeplacement = 120;
    constexpr long kPixelsBalancement = 50;
    constexpr Point kPlace = {40, 60};
    Instrument instrument;
    // One long cable across the design page beside the two trigger
    // cables, none crossing another: crossing cables swap depths every
    // half second, which would pass for a swing.
    SeulsDeclencheurs(instrument);
    instrument.Pose(kEntreeVca1, float(kSortieScieOsc1));
    Editeur e(instrument);
    ASSERT_TRUE(e.Ouvre()) << e.fenetre.Erreur();
    e.fenetre.DeplaceFenetre(kPlace.x, kPlace.y);
    e.Repos();
    const FenetreHote::Image avant = e.Immobile();
    const long premier = e.fenetre.Idles();
    e.fenetre.DeplaceFenetre(kPlace.x, kPlace.y + kDeplacement);
    long changes = 0;
    long idles = e.fenetre.Idles() - premier;
    while (changes <= kPixelsBalancement && idles < kIdlesBalancement)
    {
        e.fenetre.IdleSuivante();
        idles = e.fenetre.Idles() - premier;
        changes = PixelsChanges(avant, e.fenetre.Capture(), 0, kBarre, kLargeurEditeur, kHauteurEditeur);
    }
    std::printf("cables swung after %ld idles (%ld pixels)\n", idles, changes);
    EXPECT_GT(changes, kPixelsBalancement) << "no swing within " << kIdlesBalancement << " idles";
    EXPECT_LE(idles, kIdlesBalancement);
}

// A toolbar button's tooltip shows once the pointer has rested on it for the
// hover delay, with its text, in the look the plug-in's first instance
// installed for its JUCE windows rather than in JUCE's own.
TEST(EditeurFenetre, AToolbarTooltipShowsAfterTheHoverInThePluginsLook)
{
    // The box below the pointer; its inside is read, away from the outline.
    using VSTGUI::CTooltipSupport;
    constexpr int kSousPointeur = static_cast<int>(CTooltipSupport::kBelowPointer);
    constexpr int kHauteurBoite = static_cast<int>(CTooltipSupport::kBoxHeight);
    const int largeurBoite = static_cast<int>(static_cast<VSTGUI::CCoord>(std::strlen(ZelkBar::kPage1Tooltip)) *
                                                  CTooltipSupport::kCharWidth +
                                              2 * CTooltipSupport::kPadding);
    constexpr int kBord = 2;
    constexpr int kHorsFenetre = 40;
    constexpr int kEcartTexte = 48; // per channel, for the text's smoothed edges
    constexpr long kPixelsTexte = 10;
    const uint32_t fond = CMapLookAndFeel::kTooltipBack & 0xFFFFFFu;
    const uint32_t texte = CMapLookAndFeel::kForeColor.getARGB() & 0xFFFFFFu;
    const Point bouton = kBoutonsPages[0];
    const int x0 = bouton.x + kBord;
    const int y0 = bouton.y + kSousPointeur + kBord;
    const int x1 = bouton.x + largeurBoite - kBord;
    const int y1 = bouton.y + kSousPointeur + kHauteurBoite - kBord;
    const long surface = long(x1 - x0) * (y1 - y0);
    const auto compte = [&](const FenetreHote::Image& image, uint32_t couleur, int ecart) {
        return PixelsProches(image, x0, y0, x1, y1, couleur, ecart);
    };

    Instrument instrument;
    Editeur e(instrument);
    ASSERT_TRUE(e.Ouvre()) << e.fenetre.Erreur();
    // The pointer may already rest on the button (an earlier test clicked
    // there), which would start the hover when the window opens: it leaves
    // the window first, so the hover starts with the move.
    e.fenetre.Deplace(kLargeurEditeur + kHorsFenetre, kHauteurEditeur + kHorsFenetre);
    e.fenetre.Attend(kRepeintMs);
    // The delay runs on the steady clock the frame reads at each idle, from
    // the idle that sees the pointer arrive: that is no earlier than just
    // before the move and no later than the move's own idle. Shown early
    // is judged on that clock; shown late is counted in idles after the
    // delay ran out (the one that shows it, then the repaint throttle's),
    // so neither depends on how long a loaded machine takes per idle. One
    // idle more for an X server slow to hand the pointer's arrival over.
    constexpr long kIdlesAffichage =
        2 + (ZelkEditor::kRepaintMs + FenetreHote::kPeriodeIdleMs - 1) / FenetreHote::kPeriodeIdleMs;
    const auto delai = std::chrono::milliseconds(ZelkBar::kTooltipDelayMs);
    const auto avantDeplacement = std::chrono::steady_clock::now();
    e.fenetre.Deplace(bouton.x, bouton.y);
    const auto vu = std::chrono::steady_clock::now();
    FenetreHote::Image image;
    bool montre = false;
    long idlesApresDelai = 0;
    while (!montre && idlesApresDelai < kIdlesAffichage)
    {
        if (std::chrono::steady_clock::now() >= vu + delai)
            ++idlesApresDelai;
        e.fenetre.IdleSuivante();
        const auto apresIdle = std::chrono::steady_clock::now();
        image = e.fenetre.Capture();
        montre = compte(image, fond, 0) > surface / 2;
        if (montre)
        {
            EXPECT_GE(apresIdle - avantDeplacement, delai) << "shown before the delay";
        }
    }
    ASSERT_TRUE(montre) << "not shown within " << kIdlesAffichage << " idles after the delay";
    EXPECT_GT(compte(image, texte, kEcartTexte), kPixelsTexte);
    e.Repos();
}

// The learn menu's name dialog is a JUCE window of its own, run modally
// inside the host's idle: it shows in the look the plug-in's first instance
// installed, on the look's background rather than JUCE's own, and Escape
// closes it.
TEST(EditeurFenetre, TheLearnMenusNameDialogShowsInThePluginsLook)
{
    const uint32_t fond = CMapLookAndFeel::kBackColor.getARGB() & 0xFFFFFFu;
    const placesBarre::Bords& menu = placesBarre::kPlaces[placesBarre::kLearnMenu];
    Instrument instrument;
    Editeur e(instrument);
    ASSERT_TRUE(e.Ouvre()) << e.fenetre.Erreur();
    // Windows the watching thread walks may go while it reads them.
    ErreursX erreurs;
    erreurs.Pose();
    Display* d = XOpenDisplay(nullptr);
    ASSERT_NE(d, nullptr);

    e.fenetre.Clique((menu.left + menu.right) / 2, (menu.top + menu.bottom) / 2);
    XWindowAttributes popup{};
    ASSERT_TRUE(AttendPopup(e, d, popup)) << "no learn menu";
    // The first entry, in a row as tall as the look makes it, below the
    // menu's border.
    CMapLookAndFeel look;
    int largeurEntree = 0, hauteurEntree = 0;
    look.getIdealPopupMenuItemSize(LearnMenuSupport::kControlNewConfigMenuEntry, false, 0, largeurEntree,
                                   hauteurEntree);
    const Point fenetre = OrigineFenetre(d, e.fenetre.Id());
    const Point entree = {popup.x - fenetre.x + popup.width / 2,
                          popup.y - fenetre.y + look.getPopupMenuBorderSize() + hauteurEntree / 2};
    e.fenetre.Deplace(entree.x, entree.y);
    e.fenetre.Attend(kSurvolMenuMs);

    // The choice opens the dialog inside an idle call, which returns only
    // once the dialog is closed: another thread reads and closes it.
    DialogueGuette dialogue;
    std::atomic<bool> fini{false};
    std::thread guetteur([&] {
        dialogue = GuetteDialogue(LearnMenuSupport::kNameDialogTitle, fond);
        fini = true;
    });
    e.fenetre.Clique(entree.x, entree.y);
    while (!fini)
        e.fenetre.Attend(FenetreHote::kPeriodeIdleMs);
    guetteur.join();
    XCloseDisplay(d);

    ASSERT_TRUE(dialogue.montre) << "no window titled \"" << LearnMenuSupport::kNameDialogTitle << "\"";
    const FenetreHote::Image& image = dialogue.image;
    ASSERT_GT(image.largeur, 0) << "the dialog could not be read";
    const double partFond = PartDe(image, fond);
    std::printf("name dialog %dx%d: %.0f%% on the look's background\n", image.largeur, image.hauteur,
                100.0 * partFond);
    EXPECT_GT(partFond, kPartFondMin);
    EXPECT_TRUE(dialogue.fermeeParEchap) << "Escape left the dialog open";
    e.Repos();
}
