#include "ValueCurves.h"

#include <cmath>

#include "ConversionEntiere.h"
#include "ParamChorus.h"

namespace
{
// ParamToNiveau's dead zone: the magnitude curve stays below this for 0.045
// around the centre, so a knob parked near the middle sends exactly nothing.
constexpr double kZoneMorteNiveau = 0.00009;

// Detents of ParamToPenteFreq: knob positions that snap to a whole slope (or
// a half) within this distance, so the keyboard follow can be set exactly.
constexpr double kLargeurCranPente = 0.05;

// Multipliers of the linear frequency-shifter ranges 2..5 (+-5 to +-5000 Hz).
constexpr double kEchelleFreqbod[4] = {10.0, 100.0, 1000.0, 10000.0};

// Folds x about 0.5: u is the distance from the centre, haut the side.
struct Pli
{
    float u;
    bool haut;
};

Pli Plie(float x)
{
    if (x > 0.5f)
        return {x - 0.5f, true};
    return {0.5f - x, false};
}
} // namespace

float EvalueCourbe(const CourbeLineaire& c, float x)
{
    int k = 0;
    while (k < c.nbrSegments - 1 && !(c.x[k + 1] > x))
        ++k;
    return c.a[k] * x + c.b[k];
}

float InverseCourbe(const CourbeLineaire& c, float y)
{
    int k = 0;
    while (k < c.nbrSegments - 1 && !(c.y[k + 1] > y))
        ++k;
    return (y - c.b[k]) / c.a[k];
}

float ParamToMilliSec(float x)
{
    return static_cast<float>(std::pow(14.0, 4.0 * static_cast<double>(x))) - 1.0f;
}

float ParamToMilliSecRelease(float x) { return EvalueCourbe(kCourbeMilliSecRelease, x); }
float ParamTodBVol(float x) { return EvalueCourbe(kCourbedBVol, x); }
float ParamToFreq(float x) { return EvalueCourbe(kCourbeFreq, x); }
float ParamToResonnance(float x) { return EvalueCourbe(kCourbeResonnance, x); }
float ParamTodBGain(float x) { return EvalueCourbe(kCourbedBGain, x); }
float ParamToWidth(float x) { return EvalueCourbe(kCourbeWidth, x); }
float ParamToMilliSecDelaiSte(float x) { return EvalueCourbe(kCourbeMilliSecDelaiSte, x); }
float ParamToFreqRing(float x) { return EvalueCourbe(kCourbeFreqRing, x); }
float ParamToLowFreq(float x) { return EvalueCourbe(kCourbeLowFreq, x); }
float ParamToMilliSecSuiveur(float x) { return EvalueCourbe(kCourbeMilliSecSuiveur, x); }
float ParamToMilliSecDelai(float x) { return EvalueCourbe(kCourbeMilliSecDelai, x); }
float ParamToLowFreqChor(float x) { return EvalueCourbe(kCourbeLowFreqChor, x); }
float ParamToMilliSecDelaiChor(float x) { return EvalueCourbe(kCourbeMilliSecDelaiChor, x); }
// The chorus sizes its lines for the top of this curve.
static_assert(kCourbeMilliSecDelaiChor.y[4] == ParamChorus::kDelaiMaxMs);

float ParamToNiveau(float x)
{
    const Pli p = Plie(x);
    const float g = EvalueCourbe(kCourbeNiveau, p.u);
    const float niveau = p.haut ? g : -g;
    const double large = niveau;
    if (large > -kZoneMorteNiveau && large < kZoneMorteNiveau)
        return 0.0f;
    return niveau;
}

// The lower side mirrors the upper one linearly (0.9405369 at x = 0), not as
// the ratio of a semitone down.
float ParamToFineTune(float x)
{
    const Pli p = Plie(x);
    const float g = EvalueCourbe(kCourbeFineTune, p.u);
    return p.haut ? 1.0f + g : 1.0f - g;
}

// Reciprocal ratios below the centre: 1/32 at x = 0, 32 at x = 1.
float ParamToFineTuneLfo(float x)
{
    const Pli p = Plie(x);
    const float g = EvalueCourbe(kCourbeFineTuneLfo, p.u);
    return p.haut ? g : 1.0f / g;
}

int64_t ParamToNote(float x)
{
    const float note = x * 127.0f + 0.5f;
    return TronqueSature64(note);
}

float ParamToPenteFreq(float x)
{
    const double d = x;
    if (std::fabs(d - 0.125) < kLargeurCranPente)
        return 0.5f;
    if (std::fabs(d - 0.25) < kLargeurCranPente)
        return 1.0f;
    if (std::fabs(d - 0.5) < kLargeurCranPente)
        return 2.0f;
    if (std::fabs(d - 0.75) < kLargeurCranPente)
        return 3.0f;
    if (std::fabs(d - 1.0) < kLargeurCranPente)
        return 4.0f;
    return 4.0f * x;
}

// Sixteen tempo steps, one per sixteenth of the knob: divisions 8..2 of the
// beat, then multiples 1..9. There is no step 0 or -1, so the lower half
// holds seven divisions and the multiple 1.
float ParamToSyncLfo(float x)
{
    static constexpr float kPas[15] = {-8.0f, -7.0f, -6.0f, -5.0f, -4.0f, -3.0f, -2.0f, 1.0f,
                                       2.0f,  3.0f,  4.0f,  5.0f,  6.0f,  7.0f,  8.0f};
    for (int k = 0; k < 15; ++k)
        if (x < static_cast<float>(k + 1) / 16.0f)
            return kPas[k];
    return 9.0f;
}

float ParamToFreqbod(float x, int64_t range)
{
    // Callers derive the range from the shifter's range knob in fifths; any
    // other number is clamped into 1..5 like every index from outside.
    if (range <= 1)
        return 2.0f * std::exp2(9.0f * x);
    if (range > 5)
        range = 5;
    return static_cast<float>((static_cast<double>(x) - 0.5) * kEchelleFreqbod[range - 2]);
}

// Resonator Q through (0, 1.414), (0.1, 10), (0.5, 30), (0.7, 80), (1, 150).
// The constants are the floats nearest the decimals, so the third segment
// sits one unit in the last place off 250 and -95.
float ParamToResonnateur(float x)
{
    if (x < 0.1f)
        return 85.86f * x + 1.414f;
    if (x < 0.5f)
        return 50.0f * x + 5.0f;
    if (x < 0.7f)
        return 250.00002f * x + -95.00001f;
    return 233.33333f * x + -83.33333f;
}

float ParamToRapportFM(float x) { return x; }

float FreqToParam(float hz) { return InverseCourbe(kCourbeFreq, hz); }
float dBGainToParam(float db) { return InverseCourbe(kCourbedBGain, db); }
float ResonnanceToParam(float r) { return InverseCourbe(kCourbeResonnance, r); }
