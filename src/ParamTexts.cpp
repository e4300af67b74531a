#include "ParamTexts.h"

#include <array>
#include <cstdint>
#include <cstdio>

#include "ConversionEntiere.h"
#include "ParamIndexMap.h"
#include "ValueCurves.h"

namespace
{
constexpr int kDernierIndexTexte = 1028; // the last editor-only group driver

// The delay line holds 3000 ms and cuts a longer time to it before it sounds,
// so the text shows the cut value as well.
constexpr float kDelaiMaxMs = 3000.0f;

// Fine tune spans 1/32..32 instead of one semitone while the oscillator's
// range knob sits in its low-frequency sixth.
constexpr double kGammeBasse = 1.0 / 6.0;

// Editor-only drivers that set one parameter of three oscillators at once
// (groups 1-2-3, 4-5-6, 7-8-9); each shows its first oscillator.
constexpr int kPremierPilote[3] = {930, 972, 1014};
constexpr int kOscPilote[3] = {0, 3, 6}; // oscillator number - 1
constexpr int kNbrIndexPilote = 15;

// How an index shows its value. Where two indices print the same number with
// different units, the editor has always shown it so and the kinds keep it.
enum class Genre : uint8_t
{
    Vide,              // no text
    Brut,              // "%.2f" of the stored value
    Brut4,             // "%.4f" of the stored value
    BrutBlanc,         // "%.2f " with a trailing blank
    MilliSec,          // ParamToMilliSec
    ReleaseVca,        // "Note Hold" at exactly 1, else ParamToMilliSecRelease
    Release,           // ParamToMilliSecRelease, 70000.00 ms at 1
    DbVol,             // ParamTodBVol
    DbGain,            // ParamTodBGain
    DbGainSansUnite,   // ParamTodBGain without " dB" (filter-bank band 12)
    Niveau,            // ParamToNiveau
    NiveauMs,          // ParamToNiveau followed by " ms" (VCA2 AM amount)
    Freq,              // ParamToFreq
    Resonnance,        // ParamToResonnance
    Largeur,           // ParamToWidth
    AccordageOsc,      // fine tune, by the oscillator's range
    Accordage,         // ParamToFineTune (general tune)
    Accord,            // oscillator chord in signed semi-tones
    Pan,               // right and left shares
    RateLfo,           // by the LFO's tempo-sync mode
    MilliSecDelai,     // ParamToMilliSecDelai
    RateSequenceur,    // by the sequencer's tempo sync
    SustainSequenceur, // a quarter of ParamToMilliSecDelaiSte
    Bend,              // -1..1
    PasSequenceur,     // step value in semi-tones
    TempsDelai,        // by the delay's tempo sync
    DelaiChorus,       // ParamToMilliSecDelaiChor
    RateChorus,        // ParamToLowFreqChor
    RateStereoChorus,  // a tenth of ParamToLowFreqChor
    TempsSuiveur,      // by the follower's range
    RateSampleHold,    // ten times ParamToLowFreq
    FreqRing,          // ParamToFreqRing
    FreqShifter,       // by the shifter's range
    PenteClavier,      // ParamToPenteFreq
    PlageBend,         // oscillator bend range in semi-tones and octaves
    TypeChorus,
    TypePhaser,
    PasSuivant,
    GammeShifter,
    GammeOsc,
    TypeFiltre,
    ModeTriggerDelai,
    GammeSuiveur,
    Pilote, // group drivers
};

using Genres = std::array<Genre, kDernierIndexTexte + 1>;

constexpr void Plage(Genres& g, int premier, int dernier, Genre genre)
{
    for (int i = premier; i <= dernier; ++i)
        g[i] = genre;
}

// `nbr` indices, `pas` apart, from `premier`.
constexpr void Pas(Genres& g, int premier, int pas, int nbr, Genre genre)
{
    for (int k = 0; k < nbr; ++k)
        g[premier + pas * k] = genre;
}

// One row per group of indices; every index not named stays without text.
constexpr Genres ConstruitGenres()
{
    Genres g{};
    for (int vca = 0; vca < 2; ++vca)
    {
        const int b = 8 * vca;
        Plage(g, b, b + 2, Genre::MilliSec);
        g[b + 3] = Genre::ReleaseVca;
        Plage(g, b + 4, b + 5, Genre::Brut);
        g[b + 6] = Genre::DbVol;
    }
    g[7] = Genre::Niveau;
    g[15] = Genre::NiveauMs;
    for (int e = 0; e < 6; ++e)
    {
        const int b = 16 + 4 * e;
        Plage(g, b, b + 1, Genre::MilliSec);
        g[b + 2] = Genre::Release;
        g[b + 3] = Genre::Brut;
    }
    for (int f = 0; f < 3; ++f)
    {
        const int b = 40 + 7 * f;
        g[b] = Genre::Freq;
        g[b + 1] = Genre::Resonnance;
        g[b + 2] = Genre::DbGain;
        Plage(g, b + 3, b + 6, Genre::Niveau);
    }
    for (int k = 0; k < 9; ++k)
    {
        // b + 2, the frequency, shows only through the group drivers.
        const int b = 61 + 11 * k;
        g[b] = Genre::Largeur;
        g[b + 1] = Genre::AccordageOsc;
        g[b + 3] = Genre::Accord;
        Plage(g, b + 4, b + 10, Genre::Niveau);
    }
    g[160] = Genre::MilliSec;
    Plage(g, 161, 162, Genre::Pan);
    Plage(g, 163, 176, Genre::DbGain);
    g[174] = Genre::DbGainSansUnite;
    Plage(g, 177, 188, Genre::Brut);
    Plage(g, 189, 205, Genre::DbVol);
    Plage(g, 206, 221, Genre::Niveau);
    Plage(g, 222, 223, Genre::Freq);
    for (int l = 0; l < 2; ++l)
    {
        const int b = 224 + 6 * l;
        g[b] = Genre::RateLfo;
        g[b + 1] = Genre::Largeur;
        g[b + 2] = Genre::MilliSecDelai;
        g[b + 3] = Genre::MilliSec;
        Plage(g, b + 4, b + 5, Genre::Niveau);
    }
    g[236] = Genre::RateSequenceur;
    Plage(g, 237, 240, Genre::MilliSec);
    g[241] = Genre::SustainSequenceur;
    g[242] = Genre::Niveau;
    g[243] = Genre::Bend;
    g[244] = Genre::Brut;
    Plage(g, 249, 272, Genre::PasSequenceur);
    Plage(g, 273, 274, Genre::TempsDelai);
    Plage(g, 275, 280, Genre::DbVol);
    g[281] = Genre::Brut;
    g[282] = Genre::DelaiChorus;
    g[283] = Genre::RateChorus;
    g[284] = Genre::RateStereoChorus;
    g[285] = Genre::Brut;
    Plage(g, 286, 287, Genre::DbVol);
    g[288] = Genre::Freq;
    g[289] = Genre::Brut;
    g[290] = Genre::RateChorus;
    g[291] = Genre::DbVol;
    g[292] = Genre::BrutBlanc;
    g[293] = Genre::Brut;
    Pas(g, 294, 2, 4, Genre::TempsSuiveur);
    Pas(g, 295, 2, 4, Genre::DbVol);
    Pas(g, 302, 2, 2, Genre::RateSampleHold);
    Pas(g, 303, 2, 2, Genre::MilliSec);
    g[306] = Genre::FreqRing;
    g[307] = Genre::Brut;
    Plage(g, 308, 309, Genre::Niveau);
    g[310] = Genre::FreqShifter;
    g[311] = Genre::Brut;
    Plage(g, 312, 314, Genre::Niveau);
    Plage(g, 315, 316, Genre::Brut);
    g[317] = Genre::Niveau;
    Pas(g, 318, 3, 4, Genre::Freq);
    Pas(g, 319, 3, 4, Genre::DbGain);
    Pas(g, 320, 3, 4, Genre::Resonnance);
    Plage(g, 330, 341, Genre::Niveau);
    g[342] = Genre::DbGain;
    g[343] = Genre::Accordage;
    g[344] = Genre::PlageBend;
    g[345] = Genre::Brut4;
    g[348] = Genre::TypeChorus;
    g[349] = Genre::TypePhaser;
    Plage(g, 360, 367, Genre::PasSuivant);
    g[389] = Genre::GammeShifter;
    Plage(g, 391, 399, Genre::GammeOsc);
    Plage(g, 409, 411, Genre::TypeFiltre);
    Pas(g, 469, 7, 4, Genre::PenteClavier);
    Plage(g, 707, 708, Genre::MilliSecDelai);
    g[709] = Genre::ModeTriggerDelai;
    Plage(g, 758, 761, Genre::GammeSuiveur);
    for (int premier : kPremierPilote)
        Plage(g, premier, premier + kNbrIndexPilote - 1, Genre::Pilote);
    return g;
}

constexpr Genres kGenres = ConstruitGenres();

class Redacteur
{
public:
    Redacteur(const ParamProgramme& p, char* texte, size_t taille) : p_(p), texte_(texte), taille_(taille) {}

    float Valeur(int index) const
    {
        const int slot = SlotParametre(index);
        return slot < 0 ? 0.0f : p_.valeurs[slot];
    }

    template <typename... Args>
    void Ecrit(const char* format, Args... args)
    {
        std::snprintf(texte_, taille_, format, args...);
    }

    void Mot(const char* mot) { Ecrit("%s", mot); }
    void Nombre(const char* format, float v) { Ecrit(format, static_cast<double>(v)); }
    void Niveau(float x) { Nombre("%.4f", ParamToNiveau(x)); }

    // Whole numbers worked out from stored values, which a chunk may carry far
    // outside 0..1: the conversion saturates and the sums run in 64 bits, so
    // neither can overflow.
    void Entier(const char* format, int64_t n) { Ecrit(format, static_cast<long long>(n)); }

    // Tempo step of a rate: divisions of the beat below the knob's middle,
    // multiples above.
    void TempoRate(float x)
    {
        const int k = static_cast<int>(ParamToSyncLfo(x));
        Ecrit(k < 0 ? "Tempo/%d" : "Tempo*%d", k < 0 ? -k : k);
    }

    // A time is the reverse of a rate: a division of the rate is a multiple of
    // the beat's length.
    void TempoTemps(float x)
    {
        const int k = static_cast<int>(ParamToSyncLfo(x));
        Ecrit(k < 0 ? "Tempo*%d" : "Tempo/%d", k < 0 ? -k : k);
    }

    void DemiTonsSignes(float x)
    {
        Entier("%+lld semi-tones", int64_t{TronqueSature32(24.0 * static_cast<double>(x))} - 12);
    }

private:
    const ParamProgramme& p_;
    char* texte_;
    size_t taille_;
};

void PiloteGroupe(Redacteur& r, int groupe, int decalage)
{
    const int o = kOscPilote[groupe];
    const int b = 61 + 11 * o;
    const float c = r.Valeur(498 + 3 * o); // chord-range switch
    switch (decalage)
    {
    case 2:
    {
        const float x = r.Valeur(b + 2);
        if (!(c < 0.5f))
            return r.DemiTonsSignes(x);
        const int64_t g = TronqueSature32(24.0f * x);
        int64_t octaves;
        bool quinte;
        if (groupe == 0)
        {
            // Halving truncates toward zero, so an odd g below 12 shows one
            // octave fewer here than on the other two drivers.
            octaves = g / 2 - 6;
            quinte = g % 2 != 0;
        }
        else
        {
            const float h = static_cast<float>(g - 12) * 0.5f;
            octaves = TronqueSature64(h);
            quinte = static_cast<float>(octaves) != h;
        }
        return r.Entier(quinte ? "%+lld octaves + fifth" : "%+lld octaves", octaves);
    }
    case 3: return r.Mot(c < 0.5f ? "octave-fifth" : "semi-tones");
    case 4: return r.Nombre("%.2f", ParamToWidth(r.Valeur(b)));
    case 10: case 11: case 12: return r.Niveau(r.Valeur(b + 4 + (decalage - 10)));   // FM1..FM3
    case 13: case 14: return r.Niveau(r.Valeur(b + 9 + (decalage - 13)));            // PWM1, PWM2
    default: return;
    }
}

void EcritGenre(Redacteur& r, Genre genre, int index, float x)
{
    const double d = x; // comparisons with thirds, sixths, sevenths and tenths run in double
    switch (genre)
    {
    case Genre::Vide: return;
    case Genre::Brut: return r.Nombre("%.2f", x);
    case Genre::Brut4: return r.Nombre("%.4f", x);
    case Genre::BrutBlanc: return r.Nombre("%.2f ", x);
    case Genre::MilliSec: return r.Nombre("%.2f ms", ParamToMilliSec(x));
    case Genre::ReleaseVca:
        if (x == 1.0f)
            return r.Mot("Note Hold");
        return r.Nombre("%.2f ms", ParamToMilliSecRelease(x));
    case Genre::Release: return r.Nombre("%.2f ms", ParamToMilliSecRelease(x));
    case Genre::DbVol: return r.Nombre("%.2f dB", ParamTodBVol(x));
    case Genre::DbGain: return r.Nombre("%.2f dB", ParamTodBGain(x));
    case Genre::DbGainSansUnite: return r.Nombre("%.2f", ParamTodBGain(x));
    case Genre::Niveau: return r.Niveau(x);
    case Genre::NiveauMs: return r.Nombre("%.4f ms", ParamToNiveau(x));
    case Genre::Freq: return r.Nombre("%.2f Hz", ParamToFreq(x));
    case Genre::Resonnance: return r.Nombre("%.2f", ParamToResonnance(x));
    case Genre::Largeur: return r.Nombre("%.2f", ParamToWidth(x));
    case Genre::AccordageOsc:
    {
        const int k = (index - 61) / 11;
        const bool basse = static_cast<double>(r.Valeur(391 + k)) < kGammeBasse;
        return r.Nombre("%.4f", basse ? ParamToFineTuneLfo(x) : ParamToFineTune(x));
    }
    case Genre::Accordage: return r.Nombre("%.4f", ParamToFineTune(x));
    case Genre::Accord: return r.DemiTonsSignes(x);
    case Genre::Pan: return r.Ecrit("R:%.2f  L:%.2f", d, static_cast<double>(1.0f - x));
    case Genre::RateLfo:
    {
        const double mode = r.Valeur(index == 224 ? 385 : 386);
        if (mode < 1.0 / 3.0)
            return r.Nombre("%.4f Hz", ParamToLowFreq(x) * 0.05f); // the slow range
        if (mode < 2.0 / 3.0)
            return r.Nombre("%.2f Hz", ParamToLowFreq(x));
        return r.TempoRate(x);
    }
    case Genre::MilliSecDelai: return r.Nombre("%.2f ms", ParamToMilliSecDelai(x));
    case Genre::RateSequenceur:
        if (r.Valeur(388) < 0.5f)
            return r.TempoRate(x);
        return r.Nombre("%.2f Hz", ParamToLowFreq(x));
    case Genre::SustainSequenceur: return r.Nombre("%.2f ms", ParamToMilliSecDelaiSte(x) * 0.25f);
    case Genre::Bend: return r.Nombre("%.2f", 2.0f * x - 1.0f);
    case Genre::PasSequenceur:
        return r.Entier("%lld semi-tones", int64_t{TronqueSature32(24.0f * x + 0.5f)} - 12);
    case Genre::TempsDelai:
    {
        if (r.Valeur(384) < 0.5f)
            return r.TempoTemps(x);
        // The delay itself runs on ParamToMilliSecDelaiSte, not on the
        // LFO-delay curve: show the time that is heard.
        const float ms = ParamToMilliSecDelaiSte(x);
        return r.Nombre("%.2f ms", ms > kDelaiMaxMs ? kDelaiMaxMs : ms);
    }
    case Genre::DelaiChorus: return r.Nombre("%.2f ms", ParamToMilliSecDelaiChor(x));
    case Genre::RateChorus: return r.Nombre("%.2f Hz", ParamToLowFreqChor(x));
    case Genre::RateStereoChorus: return r.Nombre("%.2f Hz", ParamToLowFreqChor(x) * 0.1f);
    case Genre::TempsSuiveur:
    {
        float ms = ParamToMilliSecSuiveur(x);
        if (r.Valeur(758 + (index - 294) / 2) < 0.5f) // the short range is ten times faster
            ms *= 0.1f;
        return r.Nombre("%.2f ms", ms);
    }
    case Genre::RateSampleHold: return r.Nombre("%.2f Hz", ParamToLowFreq(x) * 10.0f);
    case Genre::FreqRing: return r.Nombre("%.2f Hz", ParamToFreqRing(x));
    case Genre::FreqShifter:
    {
        const double g = r.Valeur(389);
        const int64_t gamme = g < 0.2 ? 1 : g < 0.4 ? 2 : g < 0.6 ? 3 : g < 0.8 ? 4 : 5;
        return r.Nombre("%.2f Hz", ParamToFreqbod(x, gamme));
    }
    case Genre::PenteClavier: return r.Nombre("%.4f", ParamToPenteFreq(x));
    case Genre::PlageBend:
    {
        const int32_t m = TronqueSature32(47.0 * d);
        switch (m)
        {
        case 0: return r.Mot("1 semi-tone");
        case 11: return r.Mot("1 octave");
        case 23: return r.Mot("2 octaves");
        case 35: return r.Mot("3 octaves");
        case 47: return r.Mot("4 octaves");
        default: return r.Entier("%lld semi-tones", int64_t{m} + 1);
        }
    }
    case Genre::TypeChorus: return r.Mot(d < 1.0 / 3.0 ? "Simple" : d < 2.0 / 3.0 ? "Middle" : "Complex");
    case Genre::TypePhaser: return r.Mot(x < 0.5f ? "6-stages" : "12-stages");
    case Genre::PasSuivant:
    {
        static const char* const kPas[10] = {"Stop",   "Step 1", "Step 2", "Step 3", "Step 4",
                                             "Step 5", "Step 6", "Step 7", "Step 8", "Random"};
        // Tenths in double, except the middle one in single.
        const bool sous[9] = {d < 0.1, d < 0.2, d < 0.3, d < 0.4, x < 0.5f, d < 0.6, d < 0.7, d < 0.8, d < 0.9};
        int k = 0;
        while (k < 9 && !sous[k])
            ++k;
        return r.Mot(kPas[k]);
    }
    case Genre::GammeShifter: return r.Mot(d < 0.2 ? "1" : d < 0.4 ? "2" : d < 0.6 ? "3" : d < 0.8 ? "4" : "5");
    case Genre::GammeOsc:
    {
        const char* mot = d < 1.0 / 6.0   ? "Low: 10 octaves below"
                          : d < 1.0 / 3.0 ? "2 octaves below"
                          : x < 0.5f      ? "1 octave below"
                          : d < 2.0 / 3.0 ? "Tuned"
                          : d < 5.0 / 6.0 ? "1 octave above"
                                          : "2 octaves above";
        return r.Mot(mot);
    }
    case Genre::TypeFiltre:
    {
        // From a selector of 0.25 on the filter is the ladder, which has no type.
        if (!(r.Valeur(453 + 4 * (index - 409)) < 0.25f))
            return r.Mot("Zelk Vcf");
        static const char* const kTypes[7] = {"LowPass 12dB",  "BandPass 12dB",  "Notch",    "HighPass 12dB",
                                              "LowShelf 12dB", "HighShelf 12dB", "Bell 12dB"};
        int k = 0;
        while (k < 6 && !(d < (k + 1) / 7.0))
            ++k;
        return r.Mot(kTypes[k]);
    }
    case Genre::ModeTriggerDelai: return r.Mot(d < 1.0 / 3.0 ? "separate" : d < 2.0 / 3.0 ? "parallel" : "series");
    case Genre::GammeSuiveur: return r.Mot(x < 0.5f ? "short" : "long");
    case Genre::Pilote:
        for (int g = 0; g < 3; ++g)
            if (index >= kPremierPilote[g] && index < kPremierPilote[g] + kNbrIndexPilote)
                return PiloteGroupe(r, g, index - kPremierPilote[g]);
        return;
    }
}
} // namespace

void EcritTexteValeur(const ParamProgramme& programme, int index, char* texte, size_t taille)
{
    if (taille == 0)
        return;
    texte[0] = '\0';
    if (static_cast<unsigned>(index) > static_cast<unsigned>(kDernierIndexTexte))
        return;
    Redacteur r(programme, texte, taille);
    EcritGenre(r, kGenres[index], index, r.Valeur(index));
}
