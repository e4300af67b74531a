#include "Etiquettes.h"

#include <algorithm>
#include <cctype>

#include "FilterTypes.h"
#include "InventaireConception.h"
#include "InventaireSequenceur.h"
#include "ManifesteBitmaps.h"
#include "ModuleFaces.h"
#include "ParamNames.h"
#include "PlacesPages.h"
#include "StylesPartages.h"
#include "ZonesPages.h"

namespace etiquettes
{
namespace
{
using namespace inventaireConception;
using R = juce::Rectangle<int>;
constexpr int kFondContenu = 2003;
constexpr int kHauteurLigne = 9; // pixels of one line of 8-pixel text
constexpr int kEcart = 1;        // between a control and its label
constexpr int kMotTitreMin = 3;  // letters of a word a title can say
// The filter's own knobs (cutoff, resonance, type, gain) and selects
// (key follow, sequencer), which its face rows do not name.
constexpr const char* kNomsBoutonsFiltre[] = {"Cutoff", "Resonance", "Type", "Gain"};
constexpr const char* kNomsSelecteursFiltre[] = {"Key", "Seq"};
// How far a label may be squeezed sideways to fit, shifted along its
// control's side and moved away from it.
constexpr float kSerrages[] = {1.0f, kSerrageMin};
constexpr int kDecalages[] = {0, -4, 4, -8, 8, -12, 12, -16, 16};
constexpr int kEloignements[] = {0, 2, 4};
constexpr int kPasEntete = 4; // pixels between the places a heading tries along its row

std::string SepareMots(const std::string& mot)
{
    std::string texte;
    for (size_t i = 0; i < mot.size(); ++i)
    {
        const bool debut = i > 0 && std::isupper(static_cast<unsigned char>(mot[i])) &&
                           std::islower(static_cast<unsigned char>(mot[i - 1]));
        texte += std::string(debut ? " " : "") + mot[i];
    }
    return texte;
}

int LargeurTexte(const std::string& texte, bool titre)
{
    return static_cast<int>(std::ceil(Police(titre).getStringWidthFloat(juce::String::fromUTF8(texte.c_str())))) + 2;
}

// The shorter form a label takes where its full form finds no place:
// phrases replaced in this order.
struct Abreviation
{
    const char* mot;
    const char* court;
};
constexpr Abreviation kAbreviations[] = {
    {"Attack Time", "Att"},
    {"Decay Time", "Dec"},
    {"Release Time", "Rel"},
    {"Sustain Level", "Sus"},
    {"Slope Time", "Slp T"},
    {"Slope Level", "Slp L"},
    {"Panoramic", "Pan"},
    {"Transpose", "Trsp"},
    {"Synchro On", "Sync"},
    {"synchro", "sync"},
    {"Tempo Sync.", "Sync"},
    {"Cross Feed Back", "XFB"},
    {"Feed Back", "FB"},
    {"Left", "L"},
    {"Right", "R"},
    {"Keyboard follow", "Kbd"},
    {"Sequencer output", "Seq"},
    {"Envelope VCA", "Env"},
    {"Freq. modulation", "FM"},
    {"Res. modulation", "Res M"},
    {"Frequency", "Freq"},
    {"Stereo", "St"},
    {"Dry Level Chorus/Phaser", "Dry"},
    {"Threshold", "Thr"},
    {"Output", "Out"},
    {"Input", "In"},
    {"Cut Off High Pass", "HP"},
    {"Cut Off Low Pass", "LP"},
    {"Fade In", "Fade"},
    {"Delay Chorus", "Dly"},
    {"Amount", "Amt"},
    {" Hz Band Gain", ""},
    {"Vca1 Soft Clip", "Clip"},
    {"Vca2 Soft Clip", "Clip"},
    {"Vowel Filter", "Vowel"},
    {"S&H 1 trigg out", "Trig"},
    {"Trigg Delay", "Trig"},
    {"Mod. Hi Q", "Hi Q"},
    {"Sel. Range", "Range"},
    {"Sequencer", "Seq"},
};

std::string Abrege(const std::string& texte)
{
    juce::String court(texte);
    for (const Abreviation& a : kAbreviations)
        court = court.replace(a.mot, a.court);
    return court.trim().toStdString();
}

// A control and the words that name it: `zone` in the pixels of the image
// its label goes on, `nomme` in those of the panel that holds it.
struct Controle
{
    R zone;
    std::string texte; // empty: no label
    R nomme;
};

// The places of one image's controls and labels, to keep clear of.
struct Plan
{
    R cadre; // where labels may go
    std::vector<R> occupe;

    bool Libre(const R& r) const
    {
        if (!cadre.contains(r))
            return false;
        for (const R& o : occupe)
            if (o.intersects(r))
                return false;
        return true;
    }

    R Prend(const R& r)
    {
        occupe.push_back(r);
        return r;
    }

    // Below, above, right, then left of the control, shifted along its side
    // and away from it, then on its diagonals; squeezed last.
    R Place(const R& c, int largeur)
    {
        constexpr int h = kHauteurLigne;
        for (float serrage : kSerrages)
        {
            const int l = static_cast<int>(std::ceil(largeur * serrage));
            const int gauche = c.getX() - kEcart - l, droite = c.getRight() + kEcart;
            const int dessus = c.getY() - kEcart - h, dessous = c.getBottom() + kEcart;
            const int milieu = c.getCentreY() - h / 2, centre = c.getCentreX() - l / 2;
            for (int e : kEloignements)
                for (int d : kDecalages)
                    for (const R& r : {R(centre + d, dessous + e, l, h), R(centre + d, dessus - e, l, h),
                                       R(droite + e, milieu + d / 2, l, h), R(gauche - e, milieu + d / 2, l, h)})
                        if (Libre(r))
                            return Prend(r);
            for (const R& r : {R(droite, dessous, l, h), R(gauche, dessous, l, h), R(droite, dessus, l, h),
                               R(gauche, dessus, l, h)})
                if (Libre(r))
                    return Prend(r);
        }
        return {};
    }

    // A heading for a row of like controls: beside its ends, shifted up or
    // down, then above or below anywhere along it, a little away from it
    // at most.
    R PlaceEntete(const R& rangee, int largeur)
    {
        constexpr int h = kHauteurLigne;
        const int milieu = rangee.getCentreY() - h / 2;
        for (int e : kEloignements)
            for (int d : kDecalages)
                for (const R& r : {R(rangee.getX() - kEcart - largeur - e, milieu + d, largeur, h),
                                   R(rangee.getRight() + kEcart + e, milieu + d, largeur, h)})
                    if (Libre(r))
                        return Prend(r);
        for (int e : kEloignements)
            for (int y : {rangee.getY() - kEcart - h - e, rangee.getBottom() + kEcart + e})
                for (int x = rangee.getX() - largeur; x <= rangee.getRight(); x += kPasEntete)
                    if (const R r(x, y, largeur, h); Libre(r))
                        return Prend(r);
        return {};
    }
};

// Controls gathered in rows of like controls: one label, one line, one
// size, and, when `parBanc`, no gap wider than twice the row's first step
// (the banks of a row of oscillators are rows of their own).
std::vector<std::vector<const Controle*>> Rangees(std::vector<const Controle*> controles, bool parBanc = true)
{
    std::stable_sort(controles.begin(), controles.end(),
                     [](const Controle* a, const Controle* b) { return a->zone.getX() < b->zone.getX(); });
    std::vector<std::vector<const Controle*>> rangees;
    for (const Controle* c : controles)
    {
        auto meme = std::find_if(rangees.begin(), rangees.end(), [c, parBanc](const std::vector<const Controle*>& r) {
            const int pas = r.size() > 1 ? r[1]->zone.getX() - r[0]->zone.getX() : c->zone.getX() - r[0]->zone.getX();
            return r.front()->texte == c->texte && r.front()->zone.getY() == c->zone.getY() &&
                   r.front()->zone.getHeight() == c->zone.getHeight() &&
                   (!parBanc || c->zone.getX() - r.back()->zone.getX() <= 2 * pas);
        });
        if (meme == rangees.end())
            rangees.push_back({c});
        else
            meme->push_back(c);
    }
    return rangees;
}

// One heading over a row of like controls, in its full or short form;
// empty zone when neither fits.
Etiquette EnteteRangee(int bitmap, Plan& plan, const std::vector<const Controle*>& rangee)
{
    Etiquette entete{bitmap, {}, rangee.front()->texte, false, {}};
    R etendue = rangee.front()->zone;
    for (const Controle* c : rangee)
    {
        etendue = etendue.getUnion(c->zone);
        entete.nommes.push_back(c->nomme);
    }
    for (const std::string& texte : {rangee.front()->texte, Abrege(rangee.front()->texte)})
        if (entete.zone.isEmpty())
        {
            entete.texte = texte;
            entete.zone = plan.PlaceEntete(etendue, LargeurTexte(texte, false));
        }
    return entete;
}

// A heading for each row of like controls of `minimum` members or more
// that finds a place for one; the controls it names are taken off `restes`.
void Entetes(int bitmap, Plan& plan, size_t minimum, std::vector<const Controle*>& restes,
             std::vector<Etiquette>& etiquettes, bool parBanc = true)
{
    std::vector<const Controle*> seuls;
    for (const std::vector<const Controle*>& rangee : Rangees(restes, parBanc))
    {
        const Etiquette entete = rangee.size() >= minimum ? EnteteRangee(bitmap, plan, rangee) : Etiquette{};
        if (!entete.zone.isEmpty())
            etiquettes.push_back(entete);
        else
            seuls.insert(seuls.end(), rangee.begin(), rangee.end());
    }
    restes = seuls;
}

// Each control of a row labelled beside it, when all of them find a place.
bool ChacunSaPlace(int bitmap, Plan& plan, const std::vector<const Controle*>& rangee,
                   std::vector<Etiquette>& etiquettes)
{
    Plan essai = plan;
    std::vector<Etiquette> places;
    for (const Controle* c : rangee)
    {
        const R r = essai.Place(c->zone, LargeurTexte(c->texte, false));
        if (r.isEmpty())
            return false;
        places.push_back({bitmap, r, c->texte, false, {c->nomme}});
    }
    plan = essai;
    etiquettes.insert(etiquettes.end(), places.begin(), places.end());
    return true;
}

// Labels the controls of one image: each control outside the long rows of
// like controls beside it in its full form; a long row each beside its
// control when all find a place, else under one heading by bank, else one
// across the banks; the shorter rows left over likewise; the rest in the
// shorter form. A control still
// unnamed is listed with no place.
void Etiquete(int bitmap, Plan& plan, const std::vector<Controle>& controles, std::vector<Etiquette>& etiquettes)
{
    constexpr size_t kRangeeLongue = 4, kRangeeCourte = 2;
    std::vector<const Controle*> nommables;
    for (const Controle& c : controles)
        if (!c.texte.empty())
            nommables.push_back(&c);
    std::vector<const Controle*> seuls, longues, restes;
    for (const std::vector<const Controle*>& rangee : Rangees(nommables, false))
    {
        std::vector<const Controle*>& vers = rangee.size() < kRangeeLongue ? seuls : longues;
        vers.insert(vers.end(), rangee.begin(), rangee.end());
    }
    for (const Controle* c : seuls)
    {
        const R r = plan.Place(c->zone, LargeurTexte(c->texte, false));
        if (r.isEmpty())
            restes.push_back(c);
        else
            etiquettes.push_back({bitmap, r, c->texte, false, {c->nomme}});
    }
    std::vector<const Controle*> sansPlace;
    for (const std::vector<const Controle*>& rangee : Rangees(longues, false))
        if (!ChacunSaPlace(bitmap, plan, rangee, etiquettes))
            sansPlace.insert(sansPlace.end(), rangee.begin(), rangee.end());
    Entetes(bitmap, plan, kRangeeCourte, sansPlace, etiquettes);
    Entetes(bitmap, plan, kRangeeCourte, sansPlace, etiquettes, false);
    restes.insert(restes.end(), sansPlace.begin(), sansPlace.end());
    Entetes(bitmap, plan, kRangeeCourte, restes, etiquettes);
    Entetes(bitmap, plan, kRangeeCourte, restes, etiquettes, false);
    for (const Controle* c : restes)
    {
        const std::string court = Abrege(c->texte);
        const R r = court.empty() ? R() : plan.Place(c->zone, LargeurTexte(court, false));
        etiquettes.push_back({bitmap, r, r.isEmpty() ? c->texte : court, false, {c->nomme}});
    }
}

std::vector<Controle> ControlesConception()
{
    const auto& page = placesPages::kDesignBounds;
    std::vector<Controle> controles;
    for (int g = 0; g < kNbrGroupes; ++g)
        for (int m = 0; m < kGroupes[g].membres; ++m)
            for (int i = 0; i < kGroupes[g].nbrLignes; ++i)
            {
                const Ligne& l = kGroupes[g].lignes[i];
                if (!l.position.placee)
                    continue;
                const char* nom = l.nom != nullptr ? l.nom : NomLongParametre(l.index + m * l.pasIndex);
                const R zone = zonesPages::ZoneConception(l, m).translated(page.x, page.y);
                controles.push_back({zone, l.genre == Genre::Lampe ? std::string() : Libelle(nom, m + 1), zone});
            }
    return controles;
}

void AjouteConception(std::vector<Etiquette>& etiquettes)
{
    const auto& page = placesPages::kDesignBounds;
    Plan plan{R(page.x, page.y, page.width, page.height), {}};
    for (const Position& rack : {kPlaceRack2U, kPlaceRack1U})
        plan.occupe.push_back(R(page.x + rack.x, page.y + rack.y, rack.largeur, rack.hauteur));
    const std::vector<Controle> controles = ControlesConception();
    for (const Controle& c : controles)
        plan.occupe.push_back(c.zone);
    Etiquete(kFondContenu, plan, controles, etiquettes);
}

const bitmaps::EntreeManifeste* Entree(int id)
{
    for (const auto& e : bitmaps::kManifeste)
        if (e.id == id)
            return &e;
    return nullptr;
}

bool PremierTitre(int id)
{
    for (int m = 0; m < ModuleFaces::kNbrModules; ++m)
        if (ModuleFaces::Get(static_cast<ModuleFaces::Module>(m)).title == id)
            return true;
    return false;
}

// A numbered module's title strips run on until the next module's first.
int NbrTitres(int premier)
{
    int n = 1;
    while (Entree(premier + n) != nullptr && !PremierTitre(premier + n))
        ++n;
    return n;
}

// The filters' title strips are too low for a line of text: the title
// goes on each type's plate, left of the strip centred at its top. The
// plates serve all filters, so it says no number.
void AjouteTitresFiltres(std::vector<Etiquette>& etiquettes)
{
    const ModuleFaces::Face& f = ModuleFaces::Get(ModuleFaces::kFilter);
    const std::string titre = juce::String(f.outputCategory).trim().toStdString();
    for (const FilterTypes::TypeFace& type : FilterTypes::kFaces)
    {
        const int gauche = (Entree(type.background)->largeur - Entree(f.title)->largeur) / 2;
        etiquettes.push_back({type.background, R(kEcart, 0, gauche - 2 * kEcart, kHauteurLigne), titre, true, {}});
    }
}

// Module titles: numbered modules on their title strips, the others at the
// top of their plate, above the first control.
void AjouteTitres(std::vector<Etiquette>& etiquettes)
{
    for (int m = 0; m < ModuleFaces::kNbrModules; ++m)
    {
        const ModuleFaces::Face& f = ModuleFaces::Get(static_cast<ModuleFaces::Module>(m));
        const std::string base = juce::String(f.outputCategory).trim().toStdString();
        if (f.title == ModuleFaces::kNoTitle)
        {
            const R haut(0, 2, Entree(f.background)->largeur, kHauteurLigne + 2);
            etiquettes.push_back({f.background, haut, base, true, {}});
            continue;
        }
        for (int i = 0; i < NbrTitres(f.title); ++i)
        {
            const bitmaps::EntreeManifeste* e = Entree(f.Title(i));
            if (e->hauteurImage < kHauteurLigne - 1)
                continue;
            etiquettes.push_back({f.Title(i), R(0, 0, e->largeur, e->hauteurImage), base + " " + std::to_string(i + 1),
                                  true, {}});
        }
    }
}

// A module control's size from its shared look; a look the module makes
// itself (a negative style) is kept clear of at the standard knob's size.
juce::Point<int> TailleModule(const ModuleFaces::Row& r)
{
    using namespace stylesPartages;
    if (r.style < 0)
        return {kKnobLooks[0].width, kKnobLooks[0].height};
    if (r.IsJack())
        return {kJackLooks[r.style].size, kJackLooks[r.style].size};
    if (r.kind == ModuleFaces::kSwitch || r.kind == ModuleFaces::kLamp)
        return {kSwitchLooks[r.style].width, kSwitchLooks[r.style].height};
    return {kKnobLooks[r.style].width, kKnobLooks[r.style].height};
}

// A label on a module's plate without the words its title already says
// ("Rate Ring Mod" under "Ring mod" reads "Rate"), keeping one at least;
// a letter or two ("OUT B") is a name of its own, not the title's.
std::string SansTitre(const std::string& libelle, const std::string& titre)
{
    const juce::StringArray motsTitre = juce::StringArray::fromTokens(juce::String(titre).toLowerCase(), " ", "");
    std::string reste;
    for (const juce::String& mot : juce::StringArray::fromTokens(juce::String(libelle), " ", ""))
    {
        bool dit = false;
        for (const juce::String& t : motsTitre)
            dit = dit || (mot.length() >= kMotTitreMin && t.startsWith(mot.toLowerCase()));
        if (!dit)
            reste += (reste.empty() ? "" : " ") + mot.toStdString();
    }
    return reste.empty() ? libelle : reste;
}

// A page control's label: the inventory's name, else its parameter's
// without the words of the page's own title.
std::string LibellePage(const PageRows::Zone& z, const char* titre)
{
    if (z.name != nullptr)
        return SansTitre(z.name, titre);
    if (z.index == PageRows::kNoParameter)
        return {};
    return SansTitre(Libelle(NomLongParametre(z.index), 1), titre);
}

// The labels of one page's controls: on the content panel's background at
// the page's place, or on the image a control is drawn over.
struct Feuille
{
    int bitmap;
    R cadre;              // where labels may go, in page pixels
    juce::Point<int> origine; // the image's corner in page pixels
    Plan plan;
    std::vector<Controle> controles;

    juce::Point<int> page; // the page's corner in the content panel

    void Ajoute(const R& zone, const std::string& texte)
    {
        const R local = zone.translated(-origine.x, -origine.y);
        plan.occupe.push_back(local);
        controles.push_back({local, texte, zone.translated(page.x, page.y)});
    }
};

Feuille NouvelleFeuille(int bitmap, const R& cadre, juce::Point<int> origine, juce::Point<int> page)
{
    return {bitmap, cadre, origine, Plan{cadre.translated(-origine.x, -origine.y), {}}, {}, page};
}

void AjouteSequenceur(std::vector<Etiquette>& etiquettes)
{
    namespace seq = inventaireSequenceur;
    constexpr const char* kTitre = "sequencer delay chorus phaser";
    const auto& page = placesPages::kSequencerBounds;
    const R effets(seq::kImageLeft, seq::kImageTop, seq::kImageRight - seq::kImageLeft,
                   seq::kImageBottom - seq::kImageTop);
    const juce::Point<int> coin(page.x, page.y);
    Feuille fond = NouvelleFeuille(kFondContenu, R(0, 0, page.width, page.height), -coin, coin);
    Feuille chorus = NouvelleFeuille(seq::kChorusImage, effets, effets.getPosition(), coin);
    Feuille phaser = NouvelleFeuille(seq::kPhaserImage, effets, effets.getPosition(), coin);
    // The effect images cover their corner of the background.
    fond.plan.occupe.push_back(effets.translated(page.x, page.y));
    zonesPages::ChaqueZoneSequenceur([&](const PageRows::Zone& z, seq::Effet e) {
        const R zone(z.x, z.y, z.size.width, z.size.height);
        const std::string texte = LibellePage(z, kTitre);
        const bool surImages = zone.intersects(effets);
        if (e != seq::Effet::Phaser && surImages)
            chorus.Ajoute(zone, texte);
        if (e != seq::Effet::Chorus && surImages)
            phaser.Ajoute(zone, texte);
        fond.Ajoute(zone, surImages ? std::string() : texte);
    });
    for (Feuille* f : {&fond, &chorus, &phaser})
        Etiquete(f->bitmap, f->plan, f->controles, etiquettes);
}

void AjouteClavier(std::vector<Etiquette>& etiquettes)
{
    constexpr const char* kTitre = "keyboard";
    const auto& page = placesPages::kKeyboardBounds;
    Feuille fond = NouvelleFeuille(kFondContenu, R(0, 0, page.width, page.height), {-page.x, -page.y},
                                   {page.x, page.y});
    zonesPages::ChaqueZoneClavier([&](const PageRows::Zone& z) {
        fond.Ajoute(R(z.x, z.y, z.size.width, z.size.height), LibellePage(z, kTitre));
    });
    Etiquete(fond.bitmap, fond.plan, fond.controles, etiquettes);
}

// The top of a module's plate, kept for its title.
constexpr int kBandeTitre = kHauteurLigne + 4;

Controle ControleModule(const R& zone, const std::string& texte)
{
    return {zone, texte, zone};
}

// A face row's label: its name less the words of the module's title, and
// less its number unless another row of the face has the same name
// ("Freq. modulation 1" to "3" keep theirs, "Freq Formant1" reads "Freq 1").
std::string LibelleRangee(const ModuleFaces::Face& f, const ModuleFaces::Row& r)
{
    const auto memes = std::count_if(f.rows.begin(), f.rows.end(),
                                     [&](const ModuleFaces::Row& o) { return Libelle(o.name, 1) == Libelle(r.name, 1); });
    std::string nom(r.name);
    const size_t chiffres = nom.find_last_not_of("0123456789") + 1;
    if (memes < 2 || chiffres == nom.size())
        return SansTitre(Libelle(r.name, 1), f.outputCategory);
    if (nom[chiffres - 1] != ' ')
        nom.insert(chiffres, " ");
    return SansTitre(nom, f.outputCategory);
}

// A face row's control, its size given, with its label.
Controle ControleRangee(const ModuleFaces::Face& f, const ModuleFaces::Row& r, juce::Point<int> taille)
{
    return ControleModule(R(r.x, r.y, taille.x, taille.y),
                          r.kind == ModuleFaces::kLamp ? std::string() : LibelleRangee(f, r));
}

void EtiquetePlaque(int fond, const std::vector<Controle>& controles, std::vector<Etiquette>& etiquettes)
{
    const bitmaps::EntreeManifeste* e = Entree(fond);
    Plan plan{R(0, 0, e->largeur, e->hauteurImage), {R(0, 0, e->largeur, kBandeTitre)}};
    for (const Controle& c : controles)
        plan.occupe.push_back(c.zone);
    Etiquete(fond, plan, controles, etiquettes);
}

// The rows of each module's face, labelled on its plate below the title;
// the filter's plates apart.
void AjouteModules(std::vector<Etiquette>& etiquettes)
{
    for (int m = 0; m < ModuleFaces::kNbrModules; ++m)
    {
        if (m == ModuleFaces::kFilter)
            continue;
        const ModuleFaces::Face& f = ModuleFaces::Get(static_cast<ModuleFaces::Module>(m));
        std::vector<Controle> controles;
        for (const ModuleFaces::Row& r : f.rows)
            if (r.x != ModuleFaces::kHidden)
                controles.push_back(ControleRangee(f, r, TailleModule(r)));
        EtiquetePlaque(f.background, controles, etiquettes);
    }
}

// Each filter type's plate: the face's jacks but the one the type hides,
// the second frequency modulation where the type puts it, and the knobs
// and selects the type shows.
void AjouteFiltres(std::vector<Etiquette>& etiquettes)
{
    using FT = FilterTypes;
    const ModuleFaces::Face& f = ModuleFaces::Get(ModuleFaces::kFilter);
    const auto taille = [](const FT::Look& l) { return juce::Point<int>(l.width, l.height); };
    for (int t = 0; t < FT::kNbrTypes; ++t)
    {
        const FT::TypeFace& type = FT::kFaces[t];
        std::vector<Controle> controles;
        for (ModuleFaces::Row r : f.rows)
        {
            if (r.x == ModuleFaces::kHidden || (r.IsInput() && r.Number(0) == FT::HiddenInput(0, t)))
                continue;
            if (r.Number(0) == FT::kFrequencyModulation2)
                r.x = type.secondModulationX;
            controles.push_back(ControleRangee(
                f, r, taille(r.style == ModuleFaces::kOwnStyleB ? FT::kModulationLook : FT::kJackLook)));
        }
        const FT::Look& resonance = type.resonanceLikeCutoff ? FT::kCutoffLook : FT::kResonanceLook;
        const std::pair<FT::Place, juce::Point<int>> boutons[] = {
            {type.cutoff, taille(FT::kCutoffLook)},
            {type.resonance, taille(resonance)},
            {type.typeKnob, taille(type.sevenWay ? FT::kSevenWayLook : FT::kTwoWayLook)},
            {type.gain, taille(FT::kGainLook)}};
        for (size_t k = 0; k < std::size(boutons); ++k)
            if (boutons[k].first.x != FT::kHidden)
                controles.push_back(ControleModule(
                    R(boutons[k].first.x, boutons[k].first.y, boutons[k].second.x, boutons[k].second.y),
                    kNomsBoutonsFiltre[k]));
        for (size_t k = 0; k < std::size(FT::kSelectPlaces); ++k)
            controles.push_back(ControleModule(R(FT::kSelectPlaces[k].x, FT::kSelectPlaces[k].y,
                                                 FT::kSelectLook.width, FT::kSelectLook.height),
                                               kNomsSelecteursFiltre[k]));
        EtiquetePlaque(type.background, controles, etiquettes);
    }
}

// Toolbar buttons say what they do, in every frame (up and down, off and on).
struct Icone
{
    int bitmap;
    const char* texte;
};
constexpr Icone kIcones[] = {
    {9101, "Save"},      {9105, "Import"},    {9106, "Export"},    {9120, "Page 1"},    {9121, "Page 2"},
    {9122, "Page 3"},    {9123, "Page 4"},    {9200, "Filter"},    {9201, "Delay"},     {9202, "Chorus"},
    {9125, "+"},         {9126, "\xe2\x88\x92"}, {9302, "\xe2\x96\xb2"}, {9303, "\xe2\x96\xbc"},
};

// Headings of the toolbar's groups, printed on its background in the
// free space before each group: the MIDI channel and lamp (534 to 572),
// the cable filter, tension and Newton switch (618 to 701).
constexpr int kFondBarre = 9100;
struct Entete
{
    int gauche, droite;
    const char* texte;
};
constexpr Entete kEntetes[] = {{500, 533, "MIDI"}, {574, 617, "Cables"}};

void AjouteIcones(std::vector<Etiquette>& etiquettes)
{
    const bitmaps::EntreeManifeste* barre = Entree(kFondBarre);
    for (const Entete& t : kEntetes)
        etiquettes.push_back({kFondBarre, R(t.gauche, 0, t.droite - t.gauche, barre->hauteurImage), t.texte, true, {}});
    for (const Icone& i : kIcones)
    {
        const bitmaps::EntreeManifeste* e = Entree(i.bitmap);
        for (int n = 0; n < e->images; ++n)
            etiquettes.push_back({i.bitmap, R(0, n * e->hauteurImage, e->largeur, e->hauteurImage), i.texte, true, {}});
    }
}
} // namespace

std::string Libelle(const char* nom, int numero)
{
    std::string texte = nom != nullptr ? nom : "";
    const size_t diese = texte.find('#');
    if (diese != std::string::npos)
    {
        const std::string apres = diese + 2 <= texte.size() ? texte.substr(diese + 2) : "";
        return apres.empty() ? texte.replace(diese, 1, std::to_string(numero)) : apres;
    }
    const size_t blanc = texte.rfind(' ');
    if (blanc != std::string::npos && std::isdigit(static_cast<unsigned char>(texte.back())))
        texte.erase(blanc);
    std::string mots;
    for (const juce::String& mot : juce::StringArray::fromTokens(juce::String(texte), " ", ""))
        mots += (mots.empty() ? "" : " ") + SepareMots(mot.toStdString());
    return mots;
}

juce::Font Police(bool titre)
{
    return juce::Font(kPolice, titre ? kTailleTitre : kTailleEtiquette, titre ? juce::Font::bold : juce::Font::plain);
}

void Imprime(juce::Image& image, int id)
{
    static const std::vector<Etiquette> kToutes = Toutes();
    juce::Graphics g(image);
    g.setColour(kEncre);
    for (const Etiquette& e : kToutes)
        if (e.bitmap == id && !e.zone.isEmpty())
        {
            g.setFont(Police(e.titre));
            g.drawFittedText(juce::String::fromUTF8(e.texte.c_str()), e.zone, juce::Justification::centred, 1,
                             kSerrageMin);
        }
}

std::vector<Etiquette> Toutes()
{
    std::vector<Etiquette> etiquettes;
    AjouteConception(etiquettes);
    AjouteSequenceur(etiquettes);
    AjouteClavier(etiquettes);
    AjouteTitres(etiquettes);
    AjouteTitresFiltres(etiquettes);
    AjouteModules(etiquettes);
    AjouteFiltres(etiquettes);
    AjouteIcones(etiquettes);
    return etiquettes;
}
} // namespace etiquettes
