// The ladder types of the multimode filter: 12 (resonant low-pass, 2x
// oversampled), 13 (four-pole high-pass), 14 and 15 (band-pass and
// band-reject from one-pole sections).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>

#include "BancFiltrage.h"
#include "ConstantesTest.h"
#include "DspTestSupport.h"

using namespace bancfiltrage;

namespace
{
// Plain reference of the one-pole sections of types 13 to 15, evaluated on the
// unit circle: pole (2 f / fs - 1)^2, high-pass gain 1 / (2 - p); a high-pass
// edge past 0.45 x rate stays there and fades by J = 24 dB per 0.45 x rate.
std::complex<double> PasseHaut(double f, double hz)
{
    const double plafond = 0.45 * kFe;
    double j = 1.0;
    if (f >= plafond)
    {
        j = std::pow(10.0, (24.0 - 24.0 * f / plafond) / 20.0);
        f = plafond;
    }
    const double p = std::pow(2.0 * f / kFe - 1.0, 2.0) * j;
    const std::complex<double> zi = std::polar(1.0, -2.0 * kPi * hz / kFe);
    return (j / (2.0 - p)) * (1.0 - zi) / (1.0 - p * zi);
}

std::complex<double> PasseBas(double f, double hz)
{
    const double q = std::pow(2.0 * f / kFe - 1.0, 2.0);
    const std::complex<double> zi = std::polar(1.0, -2.0 * kPi * hz / kFe);
    return (1.0 - q) / (1.0 - q * zi);
}

double GainReference(long type, double coupure, double largeur, double hz)
{
    auto borne = [](double f) { return std::clamp(f, 30.0, 0.45 * kFe); };
    const double bas = borne(coupure * std::pow(8.0, -largeur));
    const double haut = borne(coupure * std::pow(8.0, largeur));
    std::complex<double> h;
    // Type 13 follows audio-rate modulation without a clamp.
    if (type == CFiltrage::kTypeZelkHaut)
        h = std::pow(PasseHaut(coupure, hz), 4);
    else if (type == CFiltrage::kTypeZelkBande)
        h = std::pow(PasseBas(haut, hz) * PasseHaut(bas, hz), 4);
    else
        h = std::pow(PasseBas(bas, hz), 4) + std::pow(PasseHaut(haut, hz), 4);
    return 20.0 * std::log10(std::abs(h));
}
}  // namespace

TEST(CFiltrageZelk, LowPassSelfOscillatesAtCutoffAndKeepsRinging)
{
    for (float coupure : {100.0f, 250.0f, 1000.0f, 4000.0f, 12000.0f, 16000.0f})
    {
        SCOPED_TRACE(coupure);
        Banc banc;
        banc.Regle(CFiltrage::kTypeZelkBas, coupure, 20.0f);
        banc.Rend(Bruit(4410));
        // More than a second after the input stopped.
        const auto out = Queue(banc.Silence(53000), 16384);
        EXPECT_NEAR(dsptest::FrequenceDominante(out, kFe, 20.0, 21000.0), coupure, 0.02 * coupure);
        EXPECT_GT(dsptest::Rms(Queue(out, 4410)), 0.3);
        EXPECT_LT(dsptest::Crete(out), 1.0);
    }
}

TEST(CFiltrageZelk, StartUpBurstOnlyAtFullResonance)
{
    // Resonance 20 (Qz 4) starts ringing from silence; 19 (Qz 3.8) gets no
    // burst, stays silent, and dies away after an input.
    Banc plein;
    plein.Regle(CFiltrage::kTypeZelkBas, 1000.0f, 20.0f);
    EXPECT_GT(dsptest::Rms(Queue(plein.Silence(44100), 4410)), 0.3);

    Banc presque;
    presque.Regle(CFiltrage::kTypeZelkBas, 1000.0f, 19.0f);
    EXPECT_EQ(dsptest::Crete(presque.Silence(44100)), 0.0);
    presque.Rend(Bruit(4410));
    EXPECT_LT(dsptest::Rms(Queue(presque.Silence(44100), 4410)), 1e-6);
}

TEST(CFiltrageZelk, LowPassCeilingHolds)
{
    // Above 0.45 x rate the ladder keeps ringing at the ceiling's pitch
    // instead of running its tuning past where it holds.
    auto pitch = [](float coupure) {
        Banc banc;
        banc.Regle(CFiltrage::kTypeZelkBas, coupure, 20.0f);
        const auto out = Queue(banc.Silence(44100), 16384);
        EXPECT_LT(dsptest::Crete(out), 1.0);
        return dsptest::FrequenceDominante(out, kFe, 20.0, 22000.0);
    };
    const double plafond = pitch(static_cast<float>(0.45 * kFe));
    EXPECT_NEAR(plafond, 0.45 * kFe, 0.02 * 0.45 * kFe);
    EXPECT_NEAR(pitch(30000.0f), plafond, 1e-3 * plafond);
    EXPECT_NEAR(pitch(1e7f), plafond, 1e-3 * plafond);
}

TEST(CFiltrageZelk, LowPassPassbandFollowsResonanceAndFallsTwentyFourDbPerOctave)
{
    // The output is twice the last stage, and the feedback 0.52 x 2 Qz
    // divides the passband: gain 2 / (1 + 1.04 Qz), Qz = 0.2 x resonance.
    for (float resonance : {0.0f, 5.0f, 10.0f})
    {
        SCOPED_TRACE(resonance);
        const double qz = 0.2 * resonance;
        Banc bas, octave1, octave2;
        bas.Regle(CFiltrage::kTypeZelkBas, 2000.0f, resonance);
        octave1.Regle(CFiltrage::kTypeZelkBas, 1000.0f, resonance);
        octave2.Regle(CFiltrage::kTypeZelkBas, 1000.0f, resonance);
        EXPECT_NEAR(GainMesure(bas, 100.0, 0.01), 20.0 * std::log10(2.0 / (1.0 + 1.04 * qz)), 0.1);
        const double pente = GainMesure(octave1, 4000.0, 0.01) - GainMesure(octave2, 8000.0, 0.01);
        EXPECT_NEAR(pente, 24.0, 1.5);
    }
}

TEST(CFiltrageZelk, HighPassFallsTwentyFourDbPerOctave)
{
    Banc a, b;
    a.Regle(CFiltrage::kTypeZelkHaut, 2000.0f);
    b.Regle(CFiltrage::kTypeZelkHaut, 2000.0f);
    EXPECT_NEAR(GainMesure(a, 250.0) - GainMesure(b, 125.0), 24.0, 1.0);
}

TEST(CFiltrageZelk, OnePoleTypesMatchTheirReferenceEdges)
{
    struct Cas
    {
        const char* nom;
        long type;
        float coupure, resonance, largeur;
        float fm13;     // exponent of 512 on input 13, audio-rate; 0 = unplugged
        bool avec16;    // input 16 (width) plugged, block-rate
        float in16;
        double largeurEffective;  // what the reference uses
        double coupureEffective;
    };
    const Cas cas[] = {
        {"high-pass", 13, 2000, 0, 0, 0, false, 0, 0, 2000},
        {"high-pass does not resonate", 13, 2000, 20, 0, 0, false, 0, 0, 2000},
        {"high-pass, audio-rate modulation", 13, 1000, 0, 0, 1.0f / 9.0f, false, 0, 0, 2000},
        {"high-pass glided past the ceiling", 13, 12000, 0, 0, 1.0f / 9.0f, false, 0, 0, 24000},
        {"band-pass, three octaves each way", 14, 1000, 0, 1, 0, false, 0, 1, 1000},
        {"band-pass, narrow", 14, 1000, 0, 0.3f, 0, false, 0, 0.3, 1000},
        {"band-pass, edges clamped", 14, 1000, 0, 2, 0, false, 0, 2, 1000},
        {"band-pass, input 16 widens", 14, 1000, 0, 0.5f, 0, true, 0.25f, 0.75, 1000},
        {"band-pass, audio-rate modulation", 14, 1000, 0, 0.5f, 1.0f / 9.0f, false, 0, 0.5, 2000},
        {"band-reject", 15, 1000, 0, 1, 0, false, 0, 1, 1000},
        {"band-reject, input 16 narrows", 15, 1000, 0, 0.5f, 0, true, 0.25f, 0.25, 1000},
        {"band-reject, audio-rate modulation", 15, 1000, 0, 0.5f, 1.0f / 9.0f, false, 0, 0.5, 2000},
    };
    for (const Cas& c : cas)
    {
        SCOPED_TRACE(c.nom);
        for (double hz : {60.0, 250.0, 1000.0, 2000.0, 4000.0, 16000.0})
        {
            SCOPED_TRACE(hz);
            const double attendu = GainReference(c.type, c.coupureEffective, c.largeurEffective, hz);
            if (attendu < -80.0)
                continue;
            Banc banc;
            banc.Regle(c.type, c.coupure, c.resonance, 0.0f, c.largeur);
            if (c.fm13 != 0.0f)
                banc.Module(CFiltrage::kPortFm1, c.fm13, true);
            if (c.avec16)
                banc.Module(CFiltrage::kPortResonance, c.in16);
            EXPECT_NEAR(GainMesure(banc, hz), attendu, 0.05);
        }
    }
}
