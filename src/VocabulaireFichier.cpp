/*
 * Holds the file vocabulary of the parameters: one row per parameter index with its key text, its
 * kind and, for a cable, the input jack it drives. Construit fills the rows into a table that
 * Table keeps for the life of the program. The lookups by index read that table through EntreeDe,
 * which answers an out-of-range index with nothing. Recherche inverts the table into two key maps.
 * The known-key map leaves out the mixer rows EstMixeInconnu covers but adds the three selectors;
 * the stored-key map leaves out the momentary rows. Only the stored-key lookup swaps the chorus
 * dry and wet indices.
 */
#include "VocabulaireFichier.h"

#include <array>
#include <string>
#include <unordered_map>

#include "IndexParametres.h"
#include "ParamIndexMap.h"

namespace
{
// One row per parameter index; a row no builder call reaches keeps genre Aucune and a default key,
// and both key maps skip it.
struct Entree
{
    std::string cle;
    GenreCle genre = GenreCle::Aucune;
    long entree = -1; // input jack of a cable
};

// Indices of the chorus pair, whose keys carry each other's parameter.
constexpr long kChorusDry = IndexBus::kDirect;
constexpr long kChorusWet = IndexChorus::kNiveauEffet;
// Mixer keys that the key lookup does not know (storing them works): the
// links, clip and invert switches.
constexpr long kPremierMixeInconnu = IndexMixe::kLien(1);
constexpr long kDernierMixeInconnu = IndexMixe::kInverse(15);
// Encoded values: the host-visible indices that are multiples of 23.
constexpr long kPasBrouille = 23;
// Construit marks rows 0, 23, 46 and so on up to this index, but only value rows change, so 368
// (16 x 23, the momentary SET_LIGNE1_SEQUENCEUR) is never encoded.
constexpr long kDernierBrouille = kNbrParametresHote - 1;
// These three enter the known-key map only; the stored-key map takes its keys from table rows
// alone.
constexpr long kSelecteurs[] = {IndexSelecteur::kFichier, IndexSelecteur::kBanque, IndexSelecteur::kInstrument};

// Decimal text of n for numbered keys: N(16) gives the 16 of GAIN16_SUPERMIXE.
std::string N(int n)
{
    return std::to_string(n);
}

// Writes rows of its table; Met replaces whatever a row held, so a row keeps the last call made on
// its index.
class Constructeur
{
public:
    // Indexed by parameter index with no bound check, so each index Construit passes must be below
    // kNbrParametres; 798 is the highest it writes.
    std::array<Entree, kNbrParametres> table{};

    void Valeur(long index, const std::string& cle) { Met(index, cle, GenreCle::Valeur, -1); }
    void Momentanee(long index, const std::string& cle) { Met(index, cle, GenreCle::Momentanee, -1); }
    void Cable(long index, const std::string& cle, long entree) { Met(index, cle, GenreCle::Cable, entree); }
    // Consecutive value rows from premier, one per key in list order: Valeurs(222, {two keys})
    // writes 222 and 223.
    void Valeurs(long premier, std::initializer_list<const char*> cles)
    {
        for (const char* cle : cles)
            Valeur(premier++, cle);
    }

private:
    void Met(long index, const std::string& cle, GenreCle genre, long entree)
    {
        Entree& e = table[size_t(index)];
        e.cle = cle;
        e.genre = genre;
        e.entree = entree;
    }
};

// Fills the table block by block in rising index order; rows no call reaches, such as 243, 244,
// 356 and 696 to 698, keep genre Aucune.
std::array<Entree, kNbrParametres> Construit()
{
    Constructeur c;
    for (const char* vca : {"VCA1", "VCA2"})
    {
        // VCA1 fills rows 0..7 and VCA2 rows 8..15 with the same eight keys in the same order.
        const long base = std::string(vca) == "VCA1" ? 0 : 8;
        const std::string v = vca;
        c.Valeur(base + 0, "TEMPS_ATTAQUE_" + v);
        c.Valeur(base + 1, "TEMPS_SLOP_" + v);
        c.Valeur(base + 2, "TEMPS_DECAY_" + v);
        c.Valeur(base + 3, "TEMPS_RELEASE_" + v);
        c.Valeur(base + 4, "NIVEAU_SLOP_" + v);
        c.Valeur(base + 5, "NIVEAU_SUSTAIN_" + v);
        c.Valeur(base + 6, "VOLUME_" + v);
        c.Valeur(base + 7, "AMOUNT_AM_" + v);
    }
    for (int n = 1; n <= 6; ++n)
    {
        // Aux n starts at 16 + 4(n - 1): aux 6 takes 36..39, just below the filters at 40.
        const long b = 16 + 4 * (n - 1);
        c.Valeur(b, "TEMPS_ATTAQUE_AUX" + N(n));
        c.Valeur(b + 1, "TEMPS_DECAY_AUX" + N(n));
        c.Valeur(b + 2, "TEMPS_RELEASE_AUX" + N(n));
        c.Valeur(b + 3, "NIVEAU_SUSTAIN_AUX" + N(n));
    }
    for (int n = 1; n <= 3; ++n)
    {
        const long b = 40 + 7 * (n - 1);
        const char* noms[] = {"FREQ_FILTRE", "RES_FILTRE", "GAIN_FILTRE", "AMOUNT_FM1_FILTRE",
                              "AMOUNT_FM2_FILTRE", "AMOUNT_FM3_FILTRE", "AMOUNT_RES_FILTRE"};
        for (int k = 0; k < 7; ++k)
            c.Valeur(b + k, noms[k] + N(n));
    }
    for (int n = 1; n <= 9; ++n)
    {
        // Oscillator n starts at 61 + 11(n - 1): oscillator 9 starts at 149, so AMOUNT_PWM2_OSC9
        // lands on 159 and PORTAMENTO follows at 160.
        const long b = 61 + 11 * (n - 1);
        const char* noms[] = {"WIDTH_OSC",      "TUNE_OSC",       "FREQ_OSC",       "ACCORD_OSC",
                              "AMOUNT_FM1_OSC", "AMOUNT_FM2_OSC", "AMOUNT_FM3_OSC", "AMOUNT_FM4_OSC",
                              "AMOUNT_FM5_OSC", "AMOUNT_PWM1_OSC", "AMOUNT_PWM2_OSC"};
        for (int k = 0; k < 11; ++k)
            c.Valeur(b + k, noms[k] + N(n));
    }
    c.Valeurs(160, {"PORTAMENTO", "ROUTAGE_PAN_VCA1", "ROUTAGE_PAN_VCA2"});
    for (int n = 1; n <= 14; ++n)
        c.Valeur(162 + n, "RES_GAIN_BANDE" + N(n));
    // Quality keys of bands 2..13 only, at 177..188; those of bands 1 and 14 are written at 524
    // and 525.
    for (int n = 2; n <= 13; ++n)
        c.Valeur(175 + n, "RES_QUAL_BANDE" + N(n));
    c.Valeur(189, "RES_VOLUME");
    for (int n = 1; n <= 16; ++n)
    {
        // GAIN n_SUPERMIXE takes 190..205 and GAIN_AM n_SUPERMIXE takes 206..221.
        c.Valeur(189 + n, "GAIN" + N(n) + "_SUPERMIXE");
        c.Valeur(205 + n, "GAIN_AM" + N(n) + "_SUPERMIXE");
    }
    c.Valeurs(222, {"FREQ_NOISE_PASSE_HAUT", "FREQ_NOISE_PASSE_BAS"});
    for (int n = 1; n <= 2; ++n)
    {
        const long b = 224 + 6 * (n - 1);
        const char* noms[] = {"RATE_LFO", "WIDTH_LFO", "DELAI_LFO", "FADE_LFO", "AMOUNT_FM_LFO", "AMOUNT_PWM_LFO"};
        for (int k = 0; k < 6; ++k)
            c.Valeur(b + k, noms[k] + N(n));
    }
    c.Valeurs(236, {"RATE_LFO_SEQUENCEUR", "LISSAGE1_SEQUENCEUR", "LISSAGE2_SEQUENCEUR", "LISSAGE3_SEQUENCEUR",
                    "LISSAGE4_SEQUENCEUR", "TEMPS_SUSTAIN_SEQUENCEUR", "AMOUNT_FM_LFO_SEQUENCEUR"});
    c.Valeurs(245, {"PAD1_X", "PAD1_Y", "PAD2_X", "PAD2_Y"});
    for (int p = 1; p <= 8; ++p)
        for (int s = 1; s <= 3; ++s)
            c.Valeur(249 + 3 * (p - 1) + (s - 1), "SORTIE" + N(s) + "_PAS" + N(p) + "_SEQUENCEUR");
    c.Valeurs(273, {"DELAI_FREQ0", "DELAI_FREQ1", "DELAI_LEVEL0", "DELAI_LEVEL1", "DELAI_CROSS0", "DELAI_CROSS1",
                    "DELAI_DRY", "DELAI_WET"});
    c.Valeurs(281, {"CHORUS_PROF", "CHORUS_DELAI", "CHORUS_RATE", "CHORUS_STEREO_RATE", "CHORUS_STEREO_PROF",
                    "CHORUS_DRY", "CHORUS_WET"});
    c.Valeurs(288, {"PHASER_SWEEP", "PHASER_RES", "PHASER_RATE", "PHASER_WET", "PHASER_AMOUNT", "PHASER_STEREO_PROF"});
    for (int n = 1; n <= 4; ++n)
    {
        c.Valeur(294 + 2 * (n - 1), "SUIVEUR" + N(n) + "_TEMPS");
        c.Valeur(295 + 2 * (n - 1), "SUIVEUR" + N(n) + "_SEUIL");
    }
    c.Valeurs(302, {"SAMPLE1_RATE", "SAMPLE1_GLIDE", "SAMPLE2_RATE", "SAMPLE2_GLIDE"});
    c.Valeurs(306, {"RINGMOD_FREQ", "RINGMOD_DEPTH", "RINGMOD_FM_AMOUNT", "RINGMOD_DEPTH_AMOUNT"});
    c.Valeurs(310, {"BODSHIFT_FREQ", "BODSHIFT_DEPTH", "BODSHIFT_FM_AMOUNT1", "BODSHIFT_FM_AMOUNT2",
                    "BODSHIFT_FM_AMOUNT3"});
    c.Valeurs(315, {"DETUNE_VOIES", "FORMANT_VOYELLE", "FORMANT_VM_AMOUNT"});
    for (int n = 1; n <= 4; ++n)
    {
        const std::string f = "FORMANT" + N(n);
        // Frequency, gain and resonance come in threes from 318 and the three amounts in threes
        // from 330: formant 4 has FREQ at 327 and FM_AMOUNT at 339.
        c.Valeur(318 + 3 * (n - 1), f + "_FREQ");
        c.Valeur(319 + 3 * (n - 1), f + "_GAIN");
        c.Valeur(320 + 3 * (n - 1), f + "_RES");
        c.Valeur(330 + 3 * (n - 1), f + "_FM_AMOUNT");
        c.Valeur(331 + 3 * (n - 1), f + "_GM_AMOUNT");
        c.Valeur(332 + 3 * (n - 1), f + "_RM_AMOUNT");
    }
    c.Valeurs(342, {"VOLUME_GENERAL", "TUNE_GENERAL", "COARSE_BENDER_OSC", "COARSE_BENDER_FILTRE", "CHORUS_VCA1",
                    "CHORUS_VCA2", "CHORUS_TYPE", "PHASER_TYPE", "DELAI_VCA1", "DELAI_VCA2", "RES_VCA1", "RES_VCA2",
                    "CLIP_VCA1", "CLIP_VCA2"});
    c.Valeur(357, "PORTAMENTO_ON");
    // Momentary rows: IndexDeCleConnue finds them, IndexDeCleStockee never does, since Recherche
    // keeps them out of the stored map.
    c.Momentanee(358, "ON_LFO_SEQUENCEUR");
    c.Momentanee(359, "OFF_LFO_SEQUENCEUR");
    for (int p = 1; p <= 8; ++p)
        c.Valeur(359 + p, "SUIVANT_PAS" + N(p) + "_SEQUENCEUR");
    for (int n = 1; n <= 3; ++n)
        c.Momentanee(367 + n, "SET_LIGNE" + N(n) + "_SEQUENCEUR");
    for (int p = 1; p <= 8; ++p)
        c.Momentanee(370 + p, "SET_PAS" + N(p) + "_SEQUENCEUR");
    c.Valeurs(379, {"SAMPLE1_TRIGG", "SAMPLE2_TRIGG", "POLYPHONIE", "LEGATO", "RETRIGG", "DELAI_SYNC_TEMPO",
                    "SYNC_TEMPO_LFO1", "SYNC_TEMPO_LFO2", "PROGRESSION_SEQUENCEUR", "SYNC_TEMPO_SEQUENCEUR",
                    "BODSHIFT_RANGE", "RINGMOD_SURECH"});
    for (int n = 1; n <= 9; ++n)
    {
        c.Valeur(390 + n, "RANGE_OSC" + N(n));
        c.Valeur(399 + n, "SYNC_ON_OSC" + N(n));
    }
    c.Valeurs(409, {"TYPE_FILTRE1", "TYPE_FILTRE2", "TYPE_FILTRE3"});
    for (int n = 1; n <= 4; ++n)
        c.Valeur(411 + n, "TRANCHE2U_" + N(n));
    for (int n = 1; n <= 8; ++n)
        c.Valeur(415 + n, "TRANCHE1U_" + N(n));
    c.Valeurs(424, {"CHORUS_PHASER_SELECT", "BOUCLAGE_VCA1", "RETRIGG_VCA1", "BOUCLAGE_VCA2", "RETRIGG_VCA2"});
    for (int n = 1; n <= 6; ++n)
    {
        const long b = 429 + 4 * (n - 1);
        c.Valeur(b, "TEMPS_SLOP_AUX" + N(n));
        c.Valeur(b + 1, "NIVEAU_SLOP_AUX" + N(n));
        c.Valeur(b + 2, "BOUCLAGE_AUX" + N(n));
        c.Valeur(b + 3, "RETRIGG_AUX" + N(n));
    }
    for (int n = 1; n <= 3; ++n)
    {
        const long b = 453 + 4 * (n - 1);
        // Each filter uses three of its four rows from 453, so 456, 460 and 464 stay unset;
        // CHOIX_FILTRE n goes to 464 + n.
        c.Valeur(b, "SELECT_FILTRE" + N(n));
        c.Valeur(b + 1, "CHOIX_KEYB_FILTRE" + N(n));
        c.Valeur(b + 2, "CHOIX_SEQ_FILTRE" + N(n));
        c.Valeur(464 + n, "CHOIX_FILTRE" + N(n));
    }
    for (int n = 1; n <= 4; ++n)
    {
        const long b = 468 + 7 * (n - 1);
        const char* noms[] = {"SEUIL_SUIVIT", "PENTE_SUIVIT", "PIVOT_SUIVIT", "SEUIL_INF_TRIG",
                              "SEUIL_SUP_TRIG", "PORTAMENTO_SUIVIT", "PITCH_BEND_SUIVIT"};
        for (int k = 0; k < 7; ++k)
            c.Valeur(b + k, noms[k] + N(n));
    }
    for (int n = 1; n <= 9; ++n)
    {
        const long b = 496 + 3 * (n - 1);
        c.Valeur(b, "CHOIX_KEYB_OSC" + N(n));
        c.Valeur(b + 1, "CHOIX_SEQ_OSC" + N(n));
        c.Valeur(b + 2, "RANGE_ACCORD_OSC" + N(n));
    }
    c.Valeurs(523, {"NBR_NOTES_RELEASE", "RES_QUAL_BANDE1", "RES_QUAL_BANDE14"});
    // Links start at 2: LINK n_SUPERMIXE lands on 524 + n, covering 526..540, and no LINK1 key
    // exists.
    for (int n = 2; n <= 16; ++n)
        c.Valeur(524 + n, "LINK" + N(n) + "_SUPERMIXE");
    for (int n = 1; n <= 16; ++n)
    {
        c.Valeur(540 + n, "CLIP" + N(n) + "_SUPERMIXE");
        c.Valeur(556 + n, "INV" + N(n) + "_SUPERMIXE");
    }
    for (int n = 1; n <= 3; ++n)
    {
        // Filter n's cables start at 573 + 5(n - 1) and its jacks at 80 + 5(n - 1); the
        // ring-modulation key comes first but takes the fourth jack, so filter 2 maps 578..582 to
        // jacks 88, 85, 86, 87, 89.
        const long i = 573 + 5 * (n - 1);
        const long b = 80 + 5 * (n - 1);
        c.Cable(i, "IN_RM1_FILTRE" + N(n), b + 3);
        c.Cable(i + 1, "IN_FM1_FILTRE" + N(n), b);
        c.Cable(i + 2, "IN_FM2_FILTRE" + N(n), b + 1);
        c.Cable(i + 3, "IN_FM3_FILTRE" + N(n), b + 2);
        c.Cable(i + 4, "INPUT_FILTRE" + N(n), b + 4);
    }
    for (int n = 1; n <= 9; ++n)
    {
        const long b = 588 + 8 * (n - 1);
        const char* noms[] = {"IN_FM1_OSC", "IN_FM2_OSC", "IN_FM3_OSC", "IN_FM4_OSC",
                              "IN_FM5_OSC", "IN_PWM1_OSC", "IN_PWM2_OSC", "IN_SYNC_OSC"};
        for (int k = 0; k < 8; ++k)
            c.Cable(b + k, noms[k] + N(n), b + k - 588);
    }
    c.Cable(660, "INPUT_VCA1", 132);
    c.Cable(661, "INPUT_VCA2", 133);
    c.Cable(662, "INPUT_AM_VCA1", 134);
    c.Cable(663, "INPUT_AM_VCA2", 135);
    for (int n = 1; n <= 16; ++n)
    {
        // INPUT16_SUPERMIXE lands on 679 with jack 115 and IN_AM16_SUPERMIXE on 695 with jack 131;
        // 696..698 stay unset.
        c.Cable(663 + n, "INPUT" + N(n) + "_SUPERMIXE", 99 + n);
        c.Cable(679 + n, "IN_AM" + N(n) + "_SUPERMIXE", 115 + n);
    }
    c.Cable(699, "IN_TRIGG_ADSR_VCA1", 136);
    c.Cable(700, "IN_TRIGG_ADSR_VCA2", 137);
    for (int n = 1; n <= 6; ++n)
        c.Cable(700 + n, "IN_TRIGG_ADSR_AUX" + N(n), 137 + n);
    c.Valeurs(707, {"TEMPS1_TRIGG_DELAI1", "TEMPS2_TRIGG_DELAI1", "MODE_TRIGG_DELAI1"});
    {
        const char* noms[] = {"INPUT1_TRIGG_DELAI1", "INPUT2_TRIGG_DELAI1", "INPUT_NOISE_PASSE_HAUT",
                              "INPUT_NOISE_PASSE_BAS", "INPUT_FM_LFO1", "INPUT_PWM_LFO1", "INPUT_FM_LFO2",
                              "INPUT_PWM_LFO2"};
        // Jacks are listed per key, not counted up: the high-pass noise input takes 149 and the
        // low-pass one 148.
        const long entrees[] = {144, 145, 149, 148, 150, 151, 152, 153};
        for (int k = 0; k < 8; ++k)
            c.Cable(710 + k, noms[k], entrees[k]);
    }
    c.Valeur(718, "TYPE_SORTIE4_SEQUENCEUR");
    for (int n = 1; n <= 3; ++n)
        c.Cable(718 + n, "IN_TRIG_LIGNE" + N(n) + "_SEQUENCEUR", 157 + n);
    for (int p = 1; p <= 8; ++p)
    {
        const long b = 722 + 4 * (p - 1);
        c.Valeur(b, "ATTENTE_PAS" + N(p) + "_SEQUENCEUR");
        c.Valeur(b + 1, "LIAISON_PAS" + N(p) + "_SEQUENCEUR");
        c.Valeur(b + 2, "REPET_PAS" + N(p) + "_SEQUENCEUR");
        // Each step block is three values then a cable: step p's trigger input sits at 725 + 4(p -
        // 1) and drives jack 160 + p.
        c.Cable(b + 3, "INPUT_TRIG_SET" + N(p) + "_SEQUENCEUR", 160 + p);
    }
    c.Cable(754, "INPUT_FM_LFO_SEQUENCEUR", 154);
    c.Cable(755, "INPUT_TRIG_ON_LFO_SEQUENCEUR", 155);
    c.Cable(756, "INPUT_TRIG_OFF_LFO_SEQUENCEUR", 156);
    c.Cable(757, "INPUT_TRIG_NEXT_SEQUENCEUR", 157);
    for (int n = 1; n <= 4; ++n)
    {
        c.Valeur(757 + n, "SUIVEUR" + N(n) + "_MODE");
        // Follower n's two cables sit at 762 + 2(n - 1) and the index after it, driving jack 169 +
        // 2(n - 1) and the one after.
        c.Cable(762 + 2 * (n - 1), "INPUT_SUIVEUR" + N(n), 169 + 2 * (n - 1));
        c.Cable(763 + 2 * (n - 1), "INPUT_CONTROL_SUIVEUR" + N(n), 170 + 2 * (n - 1));
    }
    {
        const char* noms[] = {"INPUT_SAMPLE1",       "INPUT_FM_SAMPLE1",   "INPUT_TRIGG_SAMPLE1",
                              "INPUT_SAMPLE2",       "INPUT_FM_SAMPLE2",   "INPUT_TRIGG_SAMPLE2",
                              "INPUT_AUDIO_RINGMOD", "INPUT_MULT_RINGMOD", "INPUT_FM_RINGMOD",
                              "INPUT_DEPTH_RINGMOD"};
        // The sample FM and trigger jacks run against key order: INPUT_FM_SAMPLE1 takes 179 and
        // INPUT_TRIGG_SAMPLE1 178.
        const long entrees[] = {177, 179, 178, 180, 182, 181, 183, 184, 185, 186};
        for (int k = 0; k < 10; ++k)
            c.Cable(770 + k, noms[k], entrees[k]);
    }
    c.Cable(780, "INPUT_AUDIO_FORMANT", 187);
    for (int n = 1; n <= 4; ++n)
    {
        c.Cable(780 + n, "INPUT_FMOD" + N(n) + "_FORMANT", 187 + n);
        c.Cable(784 + n, "INPUT_GMOD" + N(n) + "_FORMANT", 191 + n);
        c.Cable(788 + n, "INPUT_RMOD" + N(n) + "_FORMANT", 195 + n);
    }
    {
        const char* noms[] = {"INPUT_VM_FORMANT", "INPUT_BOD_SHIFT", "INPUT_FM1_BOD_SHIFT", "INPUT_FM2_BOD_SHIFT",
                              "INPUT_FM3_BOD_SHIFT"};
        // The last cables, 793..797, drive jacks 200..204.
        for (int k = 0; k < 5; ++k)
            c.Cable(793 + k, noms[k], 200 + k);
    }
    // A plain value row just past the connection range that ends at 797.
    c.Valeur(798, "CHOIX_NBR_POLYPHONIE");
    // The encoded values: value keys at the host-visible multiples of 23.
    for (long i = 0; i <= kDernierBrouille; i += kPasBrouille)
        if (c.table[size_t(i)].genre == GenreCle::Valeur)
            c.table[size_t(i)].genre = GenreCle::Brouillee;
    return c.table;
}

const std::array<Entree, kNbrParametres>& Table()
{
    // Built on the first call only; C++ runs a function-local static's initialiser once even when
    // threads reach it together.
    static const std::array<Entree, kNbrParametres> table = Construit();
    return table;
}

const Entree* EntreeDe(long index)
{
    // Negative and too-large indices give null, which Cle, Genre and EntreeCable turn into an
    // empty text, Aucune and -1.
    if (index < 0 || index >= kNbrParametres)
        return nullptr;
    return &Table()[size_t(index)];
}

bool EstMixeInconnu(long index)
{
    return index >= kPremierMixeInconnu && index <= kDernierMixeInconnu;
}

// Key to index, for the keys the key lookup knows and for those storing
// writes; built once.
struct Index
{
    std::unordered_map<std::string, long> connues;
    std::unordered_map<std::string, long> stockees;
};

const Index& Recherche()
{
    // emplace never replaces an existing key, so when two rows share a key the lower index wins,
    // and a selector key already taken by a row keeps that row's index.
    static const Index index = [] {
        Index built;
        for (long i = 0; i < kNbrParametres; ++i)
        {
            const Entree& e = Table()[size_t(i)];
            if (e.genre == GenreCle::Aucune)
                continue;
            // Rows in the mixer range stay out of the known map but still enter the stored one, so
            // storing them works while the key lookup misses them.
            if (!EstMixeInconnu(i))
                built.connues.emplace(e.cle, i);
            // Value, encoded and cable rows are stored; momentary rows are not.
            if (e.genre != GenreCle::Momentanee)
                built.stockees.emplace(e.cle, i);
        }
        built.connues.emplace(kCleSelecteurFichier, kSelecteurs[0]);
        built.connues.emplace(kCleSelecteurBanque, kSelecteurs[1]);
        built.connues.emplace(kCleSelecteurInstrument, kSelecteurs[2]);
        return built;
    }();
    return index;
}
} // namespace

const char* VocabulaireFichier::Cle(long index)
{
    const Entree* e = EntreeDe(index);
    // An unset row gives its default key, the same as an index out of range.
    return e != nullptr ? e->cle.c_str() : "";
}

GenreCle VocabulaireFichier::Genre(long index)
{
    const Entree* e = EntreeDe(index);
    return e != nullptr ? e->genre : GenreCle::Aucune;
}

long VocabulaireFichier::EntreeCable(long index)
{
    const Entree* e = EntreeDe(index);
    // Only a cable row gives a jack; any other row gives -1 whatever its field holds.
    return e != nullptr && e->genre == GenreCle::Cable ? e->entree : -1;
}

long VocabulaireFichier::ParametrePorte(long index)
{
    // The two chorus indices trade places; any other index maps to itself.
    if (index == kChorusDry)
        return kChorusWet;
    if (index == kChorusWet)
        return kChorusDry;
    return index;
}

bool VocabulaireFichier::EstBrouillee(long index)
{
    // True only for value rows at a multiple of 23 up to kDernierBrouille, as Construit marked
    // them.
    return Genre(index) == GenreCle::Brouillee;
}

long VocabulaireFichier::IndexDeCleConnue(const char* cle)
{
    if (cle == nullptr)
        return -1;
    const auto& connues = Recherche().connues;
    const auto found = connues.find(cle);
    // No chorus swap here: a known key gives its own row's index.
    return found != connues.end() ? found->second : -1;
}

long VocabulaireFichier::IndexDeCleStockee(const char* cle)
{
    if (cle == nullptr)
        return -1;
    const auto& stockees = Recherche().stockees;
    const auto found = stockees.find(cle);
    // A stored key names the other chorus index: the key of row kChorusDry returns kChorusWet, and
    // the reverse.
    return found != stockees.end() ? ParametrePorte(found->second) : -1;
}
