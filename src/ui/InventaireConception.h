#pragma once
#include <cstddef>

#include "ACable.h"
#include "CColor.h"

// What the design page shows, as data: the looks it creates and every control
// and jack in build order, grouped as the page builds them. A group with a
// stride (mixer channel, oscillator, bank driver) lists its members' rows
// once; the page repeats them for each member, adding the strides.
namespace inventaireConception
{
enum class Genre
{
    Bouton,           // AKnob
    BoutonDouble,     // ADoubleKnob: coarse index, fine as secondary
    Interrupteur,     // ASwitch
    Selecteur,        // ASelect
    Lampe,            // ALamp
    Entree,           // ACableInput
    EntreeModulation, // AModulationInput: amount as secondary
    Sortie            // ACableOutput
};

// Where a look comes from: the page's own tables below, or the tables the
// editor's GUI interface shares with every page.
enum class Table
{
    Bouton,
    Interrupteur,
    Lampe,
    Selecteur,
    InterrupteurPartage,
    Jack
};

struct Style
{
    Table table;
    int numero; // entry of the table
};

// The page's knob looks.
constexpr Style kBoutonPetit{Table::Bouton, 0};
constexpr Style kBoutonFrequencePilote{Table::Bouton, 1};
constexpr Style kBoutonAccord{Table::Bouton, 2};
constexpr Style kBoutonGamme{Table::Bouton, 3};
constexpr Style kBoutonVcaGrand{Table::Bouton, 4};
constexpr Style kBoutonVcaMaintien{Table::Bouton, 5};
constexpr Style kBoutonVcaPetit{Table::Bouton, 6};
constexpr Style kBoutonLfo{Table::Bouton, 7};
constexpr int kNbrStylesBoutons = 8;
// The page's switch looks.
constexpr Style kInterSyncLfo{Table::Interrupteur, 0};
constexpr Style kInterPilote{Table::Interrupteur, 1};
constexpr Style kInterSyncOsc{Table::Interrupteur, 2};
constexpr Style kInterA440{Table::Interrupteur, 3};
constexpr int kNbrStylesInterrupteurs = 4;
constexpr Style kLampe{Table::Lampe, 0};
constexpr Style kSelecteur{Table::Selecteur, 0};
// Shared switch looks of the mixer rows and the soft clip.
constexpr Style kInterPartage2{Table::InterrupteurPartage, 2};
constexpr Style kInterPartage3{Table::InterrupteurPartage, 3};
constexpr Style kInterPartage4{Table::InterrupteurPartage, 4};
// Shared jack looks: signal, modulation input, trigger, sync input.
constexpr Style kJackSignal{Table::Jack, 0};
constexpr Style kJackModulation{Table::Jack, 1};
constexpr Style kJackDeclencheur{Table::Jack, 2};
constexpr Style kJackSync{Table::Jack, 3};

// A knob filmstrip; angles in radians, 0 straight below the centre.
struct StyleBouton
{
    int bitmap;
    int largeur; // of one frame, pixels
    int hauteur;
    int images;
    bool crans;           // stepped
    bool arc;             // the angles below replace the default arc
    float debut, fin;     // arc swept from the first frame to the last
    bool pivot;           // the centre below replaces the middle
    int centreX, centreY; // pivot, in knob pixels
};

struct StyleInterrupteur
{
    int bitmap;
    int largeur; // of one frame, pixels
    int hauteur;
    int positions;
    bool inverse; // frames run backwards
};

struct StyleSelecteur
{
    int bitmap;
    int largeur;
    int hauteur;
    int taillePolice;
    VSTGUI::CColor couleur;
};

extern const StyleBouton kStylesBoutons[kNbrStylesBoutons];
extern const StyleInterrupteur kStylesInterrupteurs[kNbrStylesInterrupteurs];
extern const StyleInterrupteur kStyleLampe;
extern const StyleSelecteur kStyleSelecteur;

// Page coordinates. A control placed at a point takes its size from its
// look; a hidden jack has no place.
struct Position
{
    int x, y;
    int largeur, hauteur; // 0: the look's size
    bool placee;
};
constexpr Position A(int x, int y)
{
    return {x, y, 0, 0, true};
}
constexpr Position Cadre(int x, int y, int largeur, int hauteur)
{
    return {x, y, largeur, hauteur, true};
}
constexpr Position kNullePart{0, 0, 0, 0, false};

// The entries of a select.
struct Liste
{
    const char* const* textes;
    int taille;
};
extern const Liste kListeSuiviClavier; // a driver's keyboard-follow choice
extern const Liste kListeSequence;     // a driver's sequencer choice

constexpr int kSans = -1; // no secondary index

// The index of a lamp row says which lamp it is.
constexpr int kLampeLfo2 = 0;
constexpr int kLampeEntreeGauche = 1;
constexpr int kLampeEntreeDroite = 2;
constexpr int kNbrLampes = 3;

// One control or jack, or one of each member of a group with strides.
struct Ligne
{
    // The columns in the order of the inventory: kind, index, secondary,
    // label, look, place, category, flavor. In a label or category '#'
    // stands for the member's number, 1 for the first.
    constexpr Ligne(Genre g, int i, int s, const char* n, Style st, Position p, const char* c = nullptr, int f = 0)
        : genre(g), index(i), secondaire(s), nom(n), style(st), position(p), categorie(c), saveur(f)
    {
    }

    // Strides per member: index, secondary, x; or a column of x values.
    constexpr Ligne pas(int i, int s = 0) const
    {
        Ligne l = *this;
        l.pasIndex = i;
        l.pasSecondaire = s;
        return l;
    }
    constexpr Ligne pasX(int dx) const
    {
        Ligne l = *this;
        l.pasAbscisse = dx;
        return l;
    }
    template <std::size_t N>
    constexpr Ligne colonnes(const int (&x)[N]) const
    {
        Ligne l = *this;
        l.abscisses = x;
        l.nbrAbscisses = static_cast<int>(N);
        return l;
    }
    constexpr Ligne type(int kindFlags) const
    {
        Ligne l = *this;
        l.connexion = kindFlags;
        return l;
    }
    constexpr Ligne entrees(const Liste& li) const
    {
        Ligne l = *this;
        l.liste = &li;
        return l;
    }

    Genre genre;
    int index;            // parameter, connection parameter, output number or lamp
    int secondaire;       // fine or amount parameter, or kSans
    const char* nom;      // jack name or knob name; null: none
    Style style;
    Position position;
    const char* categorie; // connection-menu category of a jack
    int saveur;            // cable colour class of an output; 0: the default
    int connexion = ACable::kAudio;
    int pasIndex = 0;
    int pasSecondaire = 0;
    int pasAbscisse = 0;
    const int* abscisses = nullptr; // x of each member, replacing the position's
    int nbrAbscisses = 0;
    const Liste* liste = nullptr;
};

// A group of the inventory: its rows, repeated for `membres` members.
struct Groupe
{
    int membres;
    const Ligne* lignes;
    int nbrLignes;
};

extern const Groupe kGroupes[];
extern const int kNbrGroupes;

// The racks' places on the page.
constexpr Position kPlaceRack2U = Cadre(28, 11, 480, 237);
constexpr Position kPlaceRack1U = Cadre(508, 11, 480, 237);
} // namespace inventaireConception
