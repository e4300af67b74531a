// The ladder family of the multimode filter (types 12 to 15): the 2x
// oversampled four-stage low-pass, run several voices at once on vector
// lanes, and the one-pole high-pass, band-pass and band-reject stages.
#include "CFiltrage.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "ConstantesFiltrage.h"

using namespace ConstantesFiltrage;

void CFiltrage::CoefficientsPasseHaut(float f, double& p, double& g) const
{
    double j = 1.0;
    // A cutoff glided past the ceiling fades the high-pass out instead of
    // pushing its pole past the unit circle.
    if (f >= plafond_)
    {
        j = std::pow(10.0, (kAttenuationPlafondDb - kAttenuationPlafondDb * f * inversePlafond_) / 20.0);
        f = plafond_;
    }
    // Below 0 Hz (or NaN) the pole would leave the unit circle too.
    if (!(f > 0.0f))
        f = 0.0f;
    const double a = 2.0 * f * periode_ - 1.0;
    p = a * a * j;
    g = j / (2.0 - p);
}

double CFiltrage::PolePasseBas(float f) const
{
    const double a = 2.0 * f * periode_ - 1.0;
    return a * a;
}

void CFiltrage::RedemarreZelk(EtatVoie& vo, long type)
{
    const float qz = vo.resonance;
    const float c = vo.consigne * Multiplicateur512(modulation_[0]);
    vo.f1 = Borne(c, kCoupureMin, plafond_ * (1.0f - qz / kDiviseurPlafondQz));
    if (type == kTypeZelkBande || type == kTypeZelkCoupe)
    {
        const float bas = vo.consigne * Puissance8(-largeurBande_);
        const float haut = vo.consigne * Puissance8(largeurBande_);
        vo.f1 = Borne(type == kTypeZelkBande ? bas : haut, kCoupureMin, plafond_);
        vo.f2 = Borne(type == kTypeZelkBande ? haut : bas, kCoupureMin, plafond_);
    }
    // The high-pass stages and the biquad history start clean; the low-pass
    // ladder and the low-pass stages of 14 and 15 carry on from where they were.
    for (int i = 0; i < 4; ++i)
        vo.hpEntree[i] = vo.hpSortie[i] = 0.0f;
    vo.x1 = vo.x2 = vo.y1 = vo.y2 = 0.0f;
    vo.typeRendu = type;
    vo.familleRendue = kFamilleZelk;
    if (type != kTypeZelkBas)
    {
        CoefficientsPasseHaut(vo.f1, vo.p, vo.g);
        vo.q = PolePasseBas(vo.f2);
    }
}

void CFiltrage::PrepareLowZelk(EtatVoie& vo, const float* x, float* y, bool salve)
{
    const float qz = vo.resonance;
    float* m = modulation_.data();
    if (blocLent_)
    {
        const float c = Borne(vo.consigne * Multiplicateur512(m[0]), kCoupureMin,
                              plafond_ * (1.0f - qz / kDiviseurPlafondQz));
        const float rapport = vo.f1 / c;
        if (!(rapport >= 1.0f - kToleranceBas && rapport <= 1.0f + kToleranceBas))
            PasseAudio();
        else
            vo.f1 = c;
    }

    // 2x upsampling by linear interpolation; a restart at full resonance adds
    // a one-block noise burst that starts the self-oscillation.
    const long l = lotTaille_;
    float* u = travail_.data() + l;
    float xp = vo.xp;
    for (long n = 0; n < synthese_; ++n)
    {
        float xn = x[n];
        if (salve)
        {
            derive_ = AvanceDerive(derive_);
            xn += static_cast<float>(2.0 * (2.0 * derive_ - 1.0));
        }
        u[2 * n * kLanes] = 0.5f * (xp + xn);
        u[(2 * n + 1) * kLanes] = xn;
        xp = xn;
    }
    vo.xp = xp;

    // The cutoff factor of each output sample (both upsampled values).
    float* f = facteurs_.data() + l;
    if (blocLent_)
    {
        const float facteur = Multiplicateur512(m[0]);
        for (long n = 0; n < synthese_; ++n)
            f[n * kLanes] = facteur;
    }
    else
    {
        // Multiplicateur512 per sample, with the table's step taken once;
        // the indices first, in a loop the compiler vectorises.
        const DescripteurTable& t = tables_.puissance512;
        const double pas = (static_cast<double>(t.borneSup) - t.borneInf) / static_cast<double>(t.nbrPoints);
        const double borneInf = t.borneInf;
        double* index = index512_.data();
        for (long n = 0; n < synthese_; ++n)
            index[n] = (static_cast<double>(m[n]) - borneInf) / pas;
        for (long n = 0; n < synthese_; ++n)
            f[n * kLanes] = m[n] == 0.0f ? 1.0f : LitTableIndex(t.adr, t.nbrPoints, index[n]);
    }

    lotVoies_[l] = &vo;
    lotSorties_[l] = y;
    if (++lotTaille_ == kLanes)
        RendLotZelk();
}

namespace
{
// The ladder's arithmetic on several voices at once, one per lane of one of
// the compiler's generic vectors, operation for operation the same as on one
// voice, so every lane's result is the one-voice result: 4 lanes with SSE2,
// 8 where the processor has AVX. No fused multiply-add is ever formed, so
// both widths round alike.
typedef float Vecteur4 __attribute__((vector_size(16)));
typedef int32_t Entiers4 __attribute__((vector_size(16)));
typedef float Vecteur8 __attribute__((vector_size(32)));
typedef int32_t Entiers8 __attribute__((vector_size(32)));

template <class V>
struct Lanes;
template <>
struct Lanes<Vecteur4>
{
    using Entiers = Entiers4;
    static constexpr long kNbr = 4;
};
template <>
struct Lanes<Vecteur8>
{
    using Entiers = Entiers8;
    static constexpr long kNbr = 8;
};

// Vectors pass by reference only: an AVX vector passed by value in code
// compiled for SSE2 would change the calling convention.
template <class V>
[[gnu::always_inline]] inline void Gv(V& v)
{
    v += kAntiSubnormal;
    v -= kAntiSubnormal;
}

template <class V>
[[gnu::always_inline]] inline void Charge(V& v, const float* p)
{
    std::memcpy(&v, p, sizeof(V));
}

// Sature on every lane: the table index per lane, then two loads per lane.
template <class V>
[[gnu::always_inline]] inline void SatureLanes(V& r, const V& x)
{
    using E = typename Lanes<V>::Entiers;
    const E signe = E{} + static_cast<int32_t>(0x80000000u);
    const V zero{};
    V index = (V)((E)x & ~signe) * 10.0f;
    index = index >= zero ? index : zero;  // NaN reads entry 0
    const V plafond = zero + kIndexTanhMax;
    index = plafond < index ? plafond : index;
    const E i = __builtin_convertvector(index, E);
    const V u = index - __builtin_convertvector(i, V);
    const float* t = TANH_TABLE.data();
    V bas, haut;
    for (long l = 0; l < Lanes<V>::kNbr; ++l)
    {
        bas[l] = t[i[l]];
        haut[l] = t[i[l] + 1];
    }
    r = bas + (haut - bas) * u;
    r = (V)((E)r ^ ((x < zero) & signe));
}

// The running state of one vector of voices of the ladder.
template <class V>
struct EtatLadder
{
    V consigne, cibleR;
    V fz, r, t, s0, s1, s2, s3, e0, e1, e2, e3;
};

// Constants of the upsampled loop, the same for every voice.
template <class V>
struct ConstantesLadder
{
    V hMax, hMin, deuxPiSurRate;
};

// One upsampled sample of one vector of voices: u holds their inputs and
// gets their outputs, f their cutoff factors.
template <class V>
[[gnu::always_inline]] inline void PasLadder(EtatLadder<V>& e, const ConstantesLadder<V>& c, float* u, const float* f)
{
    const V zero{};
    const V un = zero + 1.0f;
    e.fz = e.fz + (e.consigne - e.fz) * kLissageFz;
    Gv(e.fz);
    V facteur;
    Charge(facteur, f);
    V hz = e.fz * facteur * 0.5f;
    hz = c.hMax < hz ? c.hMax : hz;  // above the ceiling: the ceiling; NaN stays
    hz = hz > c.hMin ? hz : c.hMin;  // below the floor, or NaN: the floor
    // Past 5 kHz the stages' own phase lag grows, so less feedback keeps the
    // resonance at the same height.
    const V kHaut = (zero + 1.05f) - hz * kPenteCompensation;
    const V k = hz <= (zero + kSeuilCompensation) ? un : kHaut;
    const V w = hz * c.deuxPiSurRate;
    V gs = w * kAccord4 + kAccord3;
    gs = w * gs + kAccord2;
    gs = w * gs + kAccord1;
    gs = w * gs;
    e.r = e.r + (e.cibleR - e.r) * kLissageR;
    Gv(e.r);

    // s + (a - s) G with a = 0.77 in + 0.23 in_prev, arranged so that only
    // one multiply and one add wait for the previous stage.
    const V g1 = un - gs;
    const V ga = gs * kPoidsEntree;
    const V gb = gs * kPoidsPrecedente;
    const V retour = k * kRetour * e.r;
    V in;
    Charge(in, u);
    in = in - retour * e.t;
    V reste = e.s0 * g1 + gb * e.e0;
    e.e0 = in;
    e.s0 = reste + ga * in;
    Gv(e.s0);
    reste = e.s1 * g1 + gb * e.e1;
    e.e1 = e.s0;
    e.s1 = reste + ga * e.s0;
    Gv(e.s1);
    reste = e.s2 * g1 + gb * e.e2;
    e.e2 = e.s1;
    e.s2 = reste + ga * e.s1;
    Gv(e.s2);
    reste = e.s3 * g1 + gb * e.e3;
    e.e3 = e.s2;
    e.s3 = reste + ga * e.s2;
    Gv(e.s3);
    SatureLanes(e.t, e.s3);
    const V sortie = e.s3 * 2.0f;
    std::memcpy(u, &sortie, sizeof(V));
}
// The half-band decimator's state of one vector of voices.
template <class V>
struct EtatDecimateur
{
    V u1, u2, y1, y2;
};

// One field of a group's voices, one voice per lane.
template <class V, class E, class Lit>
[[gnu::always_inline]] inline void ChargeLanes(V& x, const E* const* q, Lit lit)
{
    for (long l = 0; l < Lanes<V>::kNbr; ++l)
        x[l] = lit(*q[l]);
}

template <class V, class E>
[[gnu::always_inline]] inline void ChargeLadder(EtatLadder<V>& x, const E* const* q)
{
    ChargeLanes(x.consigne, q, [](const E& v) { return v.consigne; });
    ChargeLanes(x.cibleR, q, [](const E& v) { return v.resonance; });
    x.cibleR = x.cibleR * 2.0f;
    ChargeLanes(x.fz, q, [](const E& v) { return v.fz; });
    ChargeLanes(x.r, q, [](const E& v) { return v.r; });
    ChargeLanes(x.t, q, [](const E& v) { return v.t; });
    ChargeLanes(x.s0, q, [](const E& v) { return v.s[0]; });
    ChargeLanes(x.s1, q, [](const E& v) { return v.s[1]; });
    ChargeLanes(x.s2, q, [](const E& v) { return v.s[2]; });
    ChargeLanes(x.s3, q, [](const E& v) { return v.s[3]; });
    ChargeLanes(x.e0, q, [](const E& v) { return v.entreePrec[0]; });
    ChargeLanes(x.e1, q, [](const E& v) { return v.entreePrec[1]; });
    ChargeLanes(x.e2, q, [](const E& v) { return v.entreePrec[2]; });
    ChargeLanes(x.e3, q, [](const E& v) { return v.entreePrec[3]; });
}

template <class V, class E>
[[gnu::always_inline]] inline void ChargeDecimateur(EtatDecimateur<V>& d, const E* const* q)
{
    ChargeLanes(d.u1, q, [](const E& v) { return v.decU1; });
    ChargeLanes(d.u2, q, [](const E& v) { return v.decU2; });
    ChargeLanes(d.y1, q, [](const E& v) { return v.decY1; });
    ChargeLanes(d.y2, q, [](const E& v) { return v.decY2; });
}

// One base-rate sample of one vector of voices: both upsampled values, the
// second `pas` floats after the first, pass the decimator; the output is y1.
template <class V>
[[gnu::always_inline]] inline void PasDecimateur(EtatDecimateur<V>& d, const float* u, long pas)
{
    for (long i = 0; i < 2; ++i)
    {
        V u0;
        Charge(u0, u + i * pas);
        const V somme = u0 + d.u1 * 2.0f + d.u2;
        V yn = somme * kDecimB - d.y1 * kDecimA1 - d.y2 * kDecimA2;
        Gv(yn);
        d.u2 = d.u1;
        d.u1 = u0;
        d.y2 = d.y1;
        d.y1 = yn;
    }
}

// Lane l's state back into its voice.
template <class V, class E>
[[gnu::always_inline]] inline void RemetVoie(E& vo, const EtatLadder<V>& x, const EtatDecimateur<V>& d, long l)
{
    vo.fz = x.fz[l];
    vo.r = x.r[l];
    vo.t = x.t[l];
    const V* s[4] = {&x.s0, &x.s1, &x.s2, &x.s3};
    const V* p[4] = {&x.e0, &x.e1, &x.e2, &x.e3};
    for (int i = 0; i < 4; ++i)
    {
        vo.s[i] = (*s[i])[l];
        vo.entreePrec[i] = (*p[i])[l];
    }
    vo.decU1 = d.u1[l];
    vo.decU2 = d.u2[l];
    vo.decY1 = d.y1[l];
    vo.decY2 = d.y2[l];
}
}  // namespace

void CFiltrage::PrepareLot(long lanes, const EtatVoie* e[kLanes])
{
    // The lanes past the batch's size compute on zeros.
    static const EtatVoie kVide{};
    for (long l = 0; l < kLanes; ++l)
        e[l] = l < lotTaille_ ? lotVoies_[l] : &kVide;
    for (long l = lotTaille_; l < lanes; ++l)
        for (long j = 0; j < 2 * synthese_; ++j)
        {
            travail_[static_cast<size_t>(j * kLanes + l)] = 0.0f;
            if ((j & 1) == 0)
                facteurs_[static_cast<size_t>((j >> 1) * kLanes + l)] = 1.0f;
        }
}

template <class V>
[[gnu::always_inline]] inline void CFiltrage::RendLot()
{
    // Each vector of lanes is one group; the groups are independent, so the
    // processor overlaps their chains of dependent operations. Only the
    // groups that hold a voice run; their lanes past the batch's size compute
    // on zeros and are not stored.
    constexpr long kLargeur = Lanes<V>::kNbr;
    constexpr long kGroupesMax = kLanes / kLargeur;
    const long groupes = (lotTaille_ + kLargeur - 1) / kLargeur;
    const EtatVoie* e[kLanes];
    PrepareLot(groupes * kLargeur, e);

    const V zero{};
    const float rate = static_cast<float>(rate_);
    const ConstantesLadder<V> c{zero + kPlafondSurEch * rate, zero + kPlancherSurEch,
                                zero + static_cast<float>(2.0 * kPi * periode_)};
    EtatLadder<V> etats[kGroupesMax];
    for (long g = 0; g < groupes; ++g)
        ChargeLadder(etats[g], e + g * kLargeur);
    float* u = travail_.data();
    const float* facteurs = facteurs_.data();
    for (long j = 0; j < 2 * synthese_; ++j)
        for (long g = 0; g < groupes; ++g)
            PasLadder(etats[g], c, u + j * kLanes + g * kLargeur, facteurs + (j >> 1) * kLanes + g * kLargeur);

    // Back to the base rate: each output sample feeds both upsampled values.
    // The groups' decimators step side by side, their chains overlapping.
    EtatDecimateur<V> d[kGroupesMax];
    for (long g = 0; g < groupes; ++g)
        ChargeDecimateur(d[g], e + g * kLargeur);
    for (long n = 0; n < synthese_; ++n)
        for (long g = 0; g < groupes; ++g)
        {
            const long premiere = g * kLargeur;
            PasDecimateur(d[g], u + 2 * n * kLanes + premiere, kLanes);
            const long nbr = std::min(kLargeur, lotTaille_ - premiere);
            for (long l = 0; l < nbr; ++l)
                lotSorties_[premiere + l][n] = d[g].y1[l];
        }

    for (long g = 0; g < groupes; ++g)
    {
        const long premiere = g * kLargeur;
        const long nbr = std::min(kLargeur, lotTaille_ - premiere);
        for (long l = 0; l < nbr; ++l)
            RemetVoie(*lotVoies_[premiere + l], etats[g], d[g], l);
    }
}

void CFiltrage::RendLotZelk()
{
    if (avx_)
        RendLotAvx();
    else
        RendLot<Vecteur4>();
    lotTaille_ = 0;
}

[[gnu::target("avx")]] void CFiltrage::RendLotAvx() { RendLot<Vecteur8>(); }

void CFiltrage::FiltrageHightZelk(EtatVoie& vo, const float* x, float* y)
{
    const float* m = modulation_.data();
    if (blocLent_)
    {
        const float c = Borne(vo.lissee * Multiplicateur512(m[0]), kCoupureMin, plafond_);
        if (std::fabs(vo.f1 - c) > kToleranceHaut * c)
        {
            PasseAudio();
        }
        else
        {
            vo.f1 = c;
            CoefficientsPasseHaut(vo.f1, vo.p, vo.g);
        }
    }

    double e[4], s[4];
    for (int i = 0; i < 4; ++i)
    {
        e[i] = vo.hpEntree[i];
        s[i] = vo.hpSortie[i];
    }
    double p = vo.p, g = vo.g;
    float f1 = vo.f1;
    const float cs = cs_;
    for (long n = 0; n < synthese_; ++n)
    {
        if (!blocLent_)
        {
            // Glides towards the modulated cutoff, unclamped: past the
            // ceiling the stages fade out rather than stop.
            f1 -= (f1 - vo.lissee * Multiplicateur512(m[n])) * cs;
            CoefficientsPasseHaut(f1, p, g);
        }
        double v = x[n];
        for (int i = 0; i < 4; ++i)
        {
            s[i] = s[i] * p + (v - e[i]) * g;
            e[i] = v;
            v = s[i];
        }
        y[n] = Garde(v);
    }
    vo.f1 = f1;
    vo.p = p;
    vo.g = g;
    for (int i = 0; i < 4; ++i)
    {
        vo.hpEntree[i] = Garde(e[i]);
        vo.hpSortie[i] = Garde(s[i]);
    }
}

void CFiltrage::BordsBande(float consigne, float mod, float i16, bool coupe, float& f1c, float& f2c) const
{
    const float sens = coupe ? -1.0f : 1.0f;  // input 16 widens a band-pass, narrows a band-reject
    const float e = Multiplicateur512(mod);
    const float w = largeurBande_ + sens * profondeurs_[3] * i16;
    const float bas = consigne * Puissance8(-w) * e;
    const float haut = consigne * Puissance8(w) * e;
    f1c = Borne(coupe ? haut : bas, kCoupureMin, plafond_);
    f2c = Borne(coupe ? bas : haut, kCoupureMin, plafond_);
}

bool CFiltrage::FixeBordsBande(EtatVoie& vo, const BufferAudio* b16, bool coupe)
{
    // The edges stay block-rate while the modulations are block-rate and the
    // edges are already close to where they lead.
    float f1c, f2c;
    BordsBande(vo.lissee, modulation_[0], b16 != nullptr ? b16->adrEch[0] : 0.0f, coupe, f1c, f2c);
    const float tolerance2 = b16 != nullptr ? kToleranceHaut : kToleranceSansLargeur;
    const bool fixe = blocLent_ && (b16 == nullptr || b16->lente == 1) &&
                      std::fabs(vo.f1 - f1c) <= kToleranceHaut * f1c &&
                      std::fabs(vo.f2 - f2c) <= tolerance2 * f2c;
    if (!fixe)
    {
        PasseAudio();
        return false;
    }
    vo.f1 = f1c;
    vo.f2 = f2c;
    CoefficientsPasseHaut(vo.f1, vo.p, vo.g);
    vo.q = PolePasseBas(vo.f2);
    return true;
}

namespace
{
// The one-pole stages of types 14 and 15: previous input and output of each
// high-pass stage, output of each low-pass stage.
struct EtagesBande
{
    double he[4], hs[4], pb[4];
};

// Band-pass: four low-pass then high-pass pairs in series.
[[gnu::always_inline]] inline double PasseBande(EtagesBande& t, double xn, double p, double g, double q)
{
    double v = xn;
    for (int i = 0; i < 4; ++i)
    {
        t.pb[i] = v - (v - t.pb[i]) * q;
        t.hs[i] = t.hs[i] * p + (t.pb[i] - t.he[i]) * g;
        t.he[i] = t.pb[i];
        v = t.hs[i];
    }
    return v;
}

// Band-reject: four low-pass stages beside four high-pass stages, summed.
[[gnu::always_inline]] inline double CoupeBande(EtagesBande& t, double xn, double p, double g, double q)
{
    double bas = xn;
    double haut = xn;
    for (int i = 0; i < 4; ++i)
    {
        t.pb[i] = bas - (bas - t.pb[i]) * q;
        bas = t.pb[i];
        t.hs[i] = t.hs[i] * p + (haut - t.he[i]) * g;
        t.he[i] = haut;
        haut = t.hs[i];
    }
    return bas + haut;
}
}  // namespace

template <bool coupe>
void CFiltrage::FiltrageBandeOuCoupe(long v, EtatVoie& vo, const float* x, float* y)
{
    const float* m = modulation_.data();
    const BufferAudio* b16 = LitEntree(modulations_[3], v);
    const float consigne = vo.lissee;
    const bool fixe = FixeBordsBande(vo, b16, coupe);
    // A block-rate input 16 holds its value in sample 0 only.
    const bool i16Rapide = b16 != nullptr && b16->lente == 0;

    EtagesBande t;
    for (int i = 0; i < 4; ++i)
    {
        t.he[i] = vo.hpEntree[i];
        t.hs[i] = vo.hpSortie[i];
        t.pb[i] = vo.pb[i];
    }
    double p = vo.p, g = vo.g, q = vo.q;
    float f1 = vo.f1, f2 = vo.f2;
    const float cs = cs_;
    for (long n = 0; n < synthese_; ++n)
    {
        if (!fixe)
        {
            float f1c, f2c;
            const float i16 = b16 == nullptr ? 0.0f : b16->adrEch[i16Rapide ? n : 0];
            BordsBande(consigne, m[n], i16, coupe, f1c, f2c);
            f1 -= (f1 - f1c) * cs;
            f2 -= (f2 - f2c) * cs;
            CoefficientsPasseHaut(f1, p, g);
            q = PolePasseBas(f2);
        }
        const double xn = x[n];
        const double out = coupe ? CoupeBande(t, xn, p, g, q) : PasseBande(t, xn, p, g, q);
        y[n] = Garde(out);
    }
    vo.f1 = f1;
    vo.f2 = f2;
    vo.p = p;
    vo.g = g;
    vo.q = q;
    for (int i = 0; i < 4; ++i)
    {
        vo.hpEntree[i] = Garde(t.he[i]);
        vo.hpSortie[i] = Garde(t.hs[i]);
        vo.pb[i] = Garde(t.pb[i]);
    }
}

void CFiltrage::FiltrageBandeCoupeZelk(long v, EtatVoie& vo, const float* x, float* y, bool coupe)
{
    // One loop per response, with the choice taken out of the per-sample path.
    if (coupe)
        FiltrageBandeOuCoupe<true>(v, vo, x, y);
    else
        FiltrageBandeOuCoupe<false>(v, vo, x, y);
}


