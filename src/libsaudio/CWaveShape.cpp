#include "CWaveShape.h"

#include <array>
#include <cmath>
#include <new>

namespace
{
// 16384 entries plus atan(10): inputs from 8191/819.2 up to, but not
// including, 10 interpolate towards one entry past the last one.
constexpr long kEntreesTable = CWaveShape::kTailleDistortion + 1;
constexpr long kCentreTable = CWaveShape::kTailleDistortion / 2;

std::array<float, kEntreesTable> ConstruitDistortion()
{
    std::array<float, kEntreesTable> table{};
    for (long i = 0; i < kEntreesTable; ++i)
    {
        // (i - 8192) * 20 / 16384 is exact in double, so every entry is the
        // correctly rounded arctangent of its grid point.
        const double x = static_cast<double>(i - kCentreTable) * 20.0 * std::ldexp(1.0, -14);
        table[i] = static_cast<float>(std::atan(x));
    }
    return table;
}
}  // namespace

const float* CWaveShape::TableDistortion()
{
    // Built once per process under the language's thread-safe static
    // initialisation, and never freed while the process runs: two plug-in
    // instances constructing their shapers at the same time can neither build
    // it twice nor free it under a shaper that is still reading it.
    static const std::array<float, kEntreesTable> sDistortion = ConstruitDistortion();
    return sDistortion.data();
}

long CWaveShape::Init(long sampleRate)
{
    freqEch_ = static_cast<float>(sampleRate);
    nbrCoefficients_ = kNbrCoefficients;
    facteur_ = kFacteurSurEchantillonnage;
    coefficientsParPhase_ = kCoefficientsParPhase;

    constexpr auto kFlottants = static_cast<std::size_t>(kNbrCanaux * kFlottantsParCanal);
    if (!memoire_.Reserve(kFlottants))
        throw std::bad_alloc();
    float* p = memoire_.Donnees();
    for (long c = 0; c < kNbrCanaux; ++c)
    {
        interpolation_[c].Attache(p);
        p += HistoriqueRechantillonnage::kLongueur;
        decimation_[c].Attache(p);
        p += HistoriqueRechantillonnage::kLongueur;
    }
    ecrit_.store(false, std::memory_order_relaxed);

    distortion_ = TableDistortion();
    limiteHaute_ = distortion_[kTailleDistortion - 1];
    limiteBasse_ = distortion_[0];
    echelle_ = kEchelleDistortion;
    return 0;
}

void CWaveShape::InscritVoies(EngagementVoies& engagement) const
{
    if (memoire_)
        engagement.Inscrit(memoire_.Donnees(), kFlottantsParCanal * sizeof(float));
}

void CWaveShape::Fin()
{
    for (long c = 0; c < kNbrCanaux; ++c)
    {
        interpolation_[c].Detache();
        decimation_[c].Detache();
    }
    memoire_.Libere();
}

void CWaveShape::ChgtFreq(float sampleRate)
{
    // Nothing in the processing depends on the rate.
    freqEch_ = sampleRate;
}

long CWaveShape::Parametrage(ParamWaveShape*, long)
{
    return 0;
}

float CWaveShape::Courbe(float v) const
{
    if (v >= kEntreeMax)
        return limiteHaute_;
    // Below -10 the curve is flat; NaN lands here too and reads entry 0,
    // as every clamped table lookup of the engine does, instead of turning
    // into an index.
    if (!(v > -kEntreeMax))
        return limiteBasse_;
    const float a = v * echelle_ + static_cast<float>(kCentreTable);
    const long i = static_cast<long>(a);
    // Rounding of a input just below 10 can give a == 16384 exactly.
    if (i >= kTailleDistortion)
        return distortion_[kTailleDistortion];
    const float f = a - static_cast<float>(i);
    return (1.0f - f) * distortion_[i] + f * distortion_[i + 1];
}

void CWaveShape::Traitement(float* echantillons, long n, long canal)
{
    if (!CanalValide(canal))
        return;
    HistoriqueRechantillonnage& hi = interpolation_[canal];
    HistoriqueRechantillonnage& hd = decimation_[canal];
    MarqueEcrit();
    for (long i = 0; i < n; ++i)
    {
        float paire[2];
        hi.SurEchantillonnage2(echantillons[i], paire);
        echantillons[i] = hd.SousEchantillonnage2(Courbe(paire[0]), Courbe(paire[1]));
    }
}

float CWaveShape::TraitementUnEch(float x, long canal)
{
    Traitement(&x, 1, canal);
    return x;
}

void CWaveShape::ReInit(long canal)
{
    if (!CanalValide(canal))
        return;
    interpolation_[canal].Efface();
    decimation_[canal].Efface();
}

void CWaveShape::RepareNonFinis()
{
    // Cleared before the scan: a write that lands during it marks again, so
    // the next repair reads what it wrote.
    if (!ecrit_.exchange(false, std::memory_order_relaxed))
        return;
    for (long canal = 0; canal < kNbrCanaux; ++canal)
        if (interpolation_[canal].NonFinie() || decimation_[canal].NonFinie())
            ReInit(canal);
}

void CWaveShape::SurEchantillonnage2(float x, float* sortie, long canal)
{
    if (!CanalValide(canal))
        return;
    MarqueEcrit();
    interpolation_[canal].SurEchantillonnage2(x, sortie);
}

float CWaveShape::SousEchantillonnage2(float* paire, long canal)
{
    if (!CanalValide(canal))
        return 0.0f;
    MarqueEcrit();
    return decimation_[canal].SousEchantillonnage2(paire[0], paire[1]);
}

void CWaveShape::SurEchantillonnage4(float x, float* sortie, long canal)
{
    // The factor is fixed at 2, so this is the same two-value interpolation.
    SurEchantillonnage2(x, sortie, canal);
}

float CWaveShape::SousEchantillonnage4(float* quatre, long canal)
{
    if (!CanalValide(canal))
        return 0.0f;
    MarqueEcrit();
    return decimation_[canal].SousEchantillonnage4(quatre);
}
