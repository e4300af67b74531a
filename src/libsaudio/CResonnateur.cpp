#include "CResonnateur.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

#include "NonFini.h"

namespace
{
constexpr double kPi = 3.14159265358979323846;
constexpr long kFrequenceEchDefaut = 44100;  // taken when Init is handed no rate
constexpr double kConstanteGlissement = 0.0017389;  // s: coefficient glide time constant

// Band table: frequency of each band and, for the peaks, the divisor D of
// Q = (A F) / (B D). Band 12's divisor breaks the pattern of its neighbours
// (4000 would follow), which makes the top peak the narrowest.
constexpr float kFrequences[CResonnateur::kNbrBandes] = {80.0f,   125.0f,  175.0f,  250.0f,  350.0f,
                                                        500.0f,  700.0f,  1000.0f, 1400.0f, 2000.0f,
                                                        2800.0f, 4000.0f, 5600.0f, 6400.0f};
constexpr float kDiviseursQ[CResonnateur::kNbrBandes] = {0.0f,    95.0f,   125.0f,  175.0f,  250.0f,
                                                        350.0f,  500.0f,  700.0f,  1000.0f, 1400.0f,
                                                        2000.0f, 2800.0f, 2400.0f, 0.0f};
constexpr float kQPlateau = 0.707f;
constexpr float kQualiteNeutre = 0.5f;
constexpr float kPenteQualite = 20.0f;  // quality 0 or 1 divides or multiplies Q by 11

// Beyond Nyquist the prewarp tangent changes sign and the design turns
// unstable; only a rate far below the engine's could bring a band there.
constexpr double kFractionNyquistMax = 0.49;

constexpr double kToleranceCoef = 0.00001;

// The noise: a multiplicative generator whose low 23 bits become the mantissa
// of a float in [2, 4); centred and scaled, it keeps every recursion far
// above the subnormal range without a test per sample.
constexpr uint32_t kMultiplicateurBruit = 16807u;
constexpr uint32_t kMasqueMantisse = 0x007FFFFFu;
constexpr uint32_t kExposantDeux = 0x40000000u;
constexpr float kCentreBruit = 3.0f;
constexpr float kEchelleBruit = 1e-30f;
}

long CResonnateur::Init(long sampleRate)
{
    for (Bande& b : bandes_)
        b = Bande{};
    ChgtFreq(static_cast<float>(sampleRate > 0 ? sampleRate : kFrequenceEchDefaut));
    return 0;
}

void CResonnateur::ChgtFreq(float sampleRate)
{
    frequenceEch_ = sampleRate;
    glissement_ = 1.0 - std::exp(-1.0 / (kConstanteGlissement * static_cast<double>(sampleRate)));
    // Each band's design belongs to the rate it was made for: redesign every
    // band from its last settings, so that it keeps its frequency and glides
    // to the new coefficients.
    for (long b = 0; b < kNbrBandes; ++b)
        if (bandes_[b].active)
            Parametrage(&reglages_[b], kCodeBande);
}

float CResonnateur::TransformationFrequence(float f, float sampleRate) const
{
    const double fe = sampleRate;
    return static_cast<float>(fe * std::tan(kPi * static_cast<double>(f) / fe) / kPi);
}

void CResonnateur::RepareNonFinis()
{
    for (Bande& b : bandes_)
    {
        const double etat[4] = {b.x1, b.x2, b.y1, b.y2};
        if (ContientNonFini(etat, 4))
            b.x1 = b.x2 = b.y1 = b.y2 = 0.0;
        if (ContientNonFini(b.coef, 5))
            std::copy(std::begin(b.cible), std::end(b.cible), std::begin(b.coef));
    }
}

void CResonnateur::CalculCoefficient()
{
    double f = frequence_;
    if (f > kFractionNyquistMax * frequenceEch_)
        f = kFractionNyquistMax * frequenceEch_;
    const double omega = 2.0 * kPi * static_cast<double>(TransformationFrequence(static_cast<float>(f), frequenceEch_));
    const float v = static_cast<float>(std::pow(10.0, static_cast<double>(gainScratch_) / 20.0));
    const double g = (v >= 1.0f) ? static_cast<double>(v) : 1.0 / static_cast<double>(v);
    const double oq = omega / static_cast<double>(q_);

    const double den[3] = {1.0, oq, omega * omega};
    double num[3];
    switch (type_)
    {
    case kTypePlateauGrave:
        num[0] = 1.0;
        num[1] = std::sqrt(g * oq * oq);
        num[2] = g * omega * omega;
        break;
    case kTypePlateauAigu:
        num[0] = g;
        num[1] = static_cast<float>(std::sqrt(g * oq * oq));
        num[2] = omega * omega;
        break;
    default:
        num[0] = 1.0;
        num[1] = g * oq;
        num[2] = omega * omega;
        break;
    }
    // A cut is the exact inverse of the boost of the same size.
    const bool boost = v >= 1.0f;
    for (int k = 0; k < 3; ++k)
    {
        scratch_[k] = boost ? num[k] : den[k];
        scratch_[3 + k] = boost ? den[k] : num[k];
    }
    TransformationBilineaire();
}

void CResonnateur::PasseHaut()
{
    const double omega = 2.0 * kPi * static_cast<double>(TransformationFrequence(frequence_, frequenceEch_));
    const double oq = omega / static_cast<double>(q_);
    const double coef[6] = {1.0, 0.0, 0.0, 1.0, oq, omega * omega};
    std::memcpy(scratch_, coef, sizeof scratch_);
    TransformationBilineaire();
}

void CResonnateur::TransformationBilineaire()
{
    const double h = 1.0 / (2.0 * static_cast<double>(frequenceEch_));
    const double h2 = h * h;
    double z[6];
    for (int k = 0; k < 6; k += 3)
    {
        const double p2 = scratch_[k], p1 = scratch_[k + 1], p0 = scratch_[k + 2];
        z[k] = p2 + p1 * h + p0 * h2;
        z[k + 1] = 2.0 * (p0 * h2 - p2);
        z[k + 2] = p2 - p1 * h + p0 * h2;
    }
    const double a0 = z[3];
    for (int k = 0; k < 6; ++k)
        scratch_[k] = z[k] / a0;
}

long CResonnateur::Parametrage(const ParamResonnateur* param, long code)
{
    if (code != kCodeBande)
        return 0;
    const long b = param->bande;
    if (b < 0 || b >= kNbrBandes)
        return 0;
    Bande& bande = bandes_[b];

    const float gain = param->gainDb;
    if (gain == 0.0f)
    {
        // Off at once; history and current coefficients stay as the starting
        // point for the next time the band is switched on.
        bande.active = false;
        const double passant[5] = {1.0, 0.0, 0.0, 0.0, 0.0};
        std::memcpy(bande.cible, passant, sizeof passant);
        return 0;
    }

    const float w = param->qualite;
    float a = 1.0f, bq = 1.0f;
    if (w > kQualiteNeutre)
        a = (w - kQualiteNeutre) * kPenteQualite + 1.0f;
    else
        bq = (kQualiteNeutre - w) * kPenteQualite + 1.0f;

    frequence_ = kFrequences[b];
    gainScratch_ = gain;
    if (b == 0)
    {
        type_ = kTypePlateauGrave;
        q_ = kQPlateau;
    }
    else if (b == kNbrBandes - 1)
    {
        type_ = kTypePlateauAigu;
        q_ = kQPlateau;
    }
    else
    {
        type_ = kTypePic;
        q_ = (a * kFrequences[b]) / (bq * kDiviseursQ[b]);
    }
    CalculCoefficient();

    // A NaN or absurd setting must not poison the band's recursion for good:
    // such a command leaves the band as it was.
    const double cible[5] = {scratch_[0], scratch_[1], scratch_[2], scratch_[4], scratch_[5]};
    for (double c : cible)
        if (!std::isfinite(c))
            return 0;
    std::memcpy(bande.cible, cible, sizeof cible);
    bande.active = true;
    reglages_[b] = *param;
    return 0;
}

float CResonnateur::Bruit()
{
    etatBruit_ *= kMultiplicateurBruit;
    const uint32_t bits = (etatBruit_ & kMasqueMantisse) | kExposantDeux;
    float v;
    std::memcpy(&v, &bits, sizeof v);
    return (v - kCentreBruit) * kEchelleBruit;
}

void CResonnateur::Traitement(float* block, long n)
{
    bloc_ = block;
    longueurBloc_ = n;
    for (Bande& b : bandes_)
        if (b.active)
            Filtrage(b);
}

void CResonnateur::Filtrage(Bande& bande)
{
    float* x = bloc_;
    const long n = longueurBloc_;
    double x1 = bande.x1, x2 = bande.x2, y1 = bande.y1, y2 = bande.y2;

    bool pose = true;
    for (int k = 0; k < 5; ++k)
        pose = pose && bande.coef[k] == bande.cible[k];

    if (pose)
    {
        // Settled band: the per-sample glide would change nothing.
        const double b0 = bande.coef[0], b1 = bande.coef[1], b2 = bande.coef[2];
        const double a1 = bande.coef[3], a2 = bande.coef[4];
        for (long i = 0; i < n; ++i)
        {
            const float e = x[i];
            const double bruit = Bruit();
            const double y = b0 * (static_cast<double>(e) + bruit) + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
            x[i] = static_cast<float>(y);
            x2 = x1;
            x1 = e;
            y2 = y1;
            y1 = y;
        }
    }
    else
    {
        double* c = bande.coef;
        const double* t = bande.cible;
        for (long i = 0; i < n; ++i)
        {
            bool proche = true;
            for (int k = 0; k < 5; ++k)
                proche = proche && std::fabs(c[k] - t[k]) < kToleranceCoef;
            for (int k = 0; k < 5; ++k)
                c[k] = proche ? t[k] : c[k] - (c[k] - t[k]) * glissement_;
            const float e = x[i];
            const double bruit = Bruit();
            const double y = c[0] * (static_cast<double>(e) + bruit) + c[1] * x1 + c[2] * x2 - c[3] * y1 - c[4] * y2;
            x[i] = static_cast<float>(y);
            x2 = x1;
            x1 = e;
            y2 = y1;
            y1 = y;
        }
    }
    bande.x1 = x1;
    bande.x2 = x2;
    bande.y1 = y1;
    bande.y2 = y2;
}
