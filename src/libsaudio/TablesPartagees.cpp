/*
 * Builds the engine's lookup tables (sine, tangent, five power curves, semitone and interval
 * ratios, velocity levels) and hands them out as vectors or descriptors. DuProcessus keeps one
 * built instance per process. The static builders are the same ones a module calls to make its own
 * copy, so both hold identical values. Descriptors and references point into the object's vectors
 * and stay valid only while those vectors are neither rebuilt nor freed.
 */
#include "TablesPartagees.h"

#include <cmath>

namespace
{
// The constants are the float values of 2 pi, pi/2 and 2^(1/12) as the tables
// were first computed, kept so that every entry matches to the last bit.
constexpr double kDeuxPiFlottant = 6.2831854820251465;
constexpr double kDemiPiFlottant = 1.5707963705062866;
constexpr double kRapportDemiTon = 1.0594630943592953;
}

// A function-local static is initialised once under the language's guarantee, and threads arriving
// during the build wait for it to finish.
const TablesPartagees& TablesPartagees::DuProcessus()
{
    static const TablesPartagees sTables = [] {
        TablesPartagees t;
        t.Construit();
        return t;
    }();
    return sTables;
}

// Each vector is replaced by a fresh one, so calling this again rebuilds every table and moves its
// storage.
void TablesPartagees::Construit()
{
    sinus_ = ConstruitSinus();
    puissance512_ = ConstruitPuissance(512.0);
    puissance8_ = ConstruitPuissance(8.0);
    puissance64_ = ConstruitPuissance(64.0);
    puissance10_ = ConstruitPuissance(10.0);
    puissance16_ = ConstruitPuissance(16.0);
    demiTons_ = ConstruitDemiTons();
    tangente_ = ConstruitTangente();
    velocite_ = ConstruitVelocite();
    demiTons25_ = ConstruitDemiTons25();
    quartes25_ = ConstruitQuartes25();
    bend48_ = ConstruitBend48();
}

// Resets every vector to empty, so EstConstruite turns false; descriptors and references taken
// earlier must not be read after this.
void TablesPartagees::Libere()
{
    *this = TablesPartagees{};
}

DescripteurTable TablesPartagees::Sinus() const
{
    // nbrPoints counts the cycle; the table holds one closing point more.
    return {kTailleSinus, sinus_.data(), 0.0f, static_cast<float>(kDeuxPiFlottant)};
}

DescripteurTable TablesPartagees::Tangente() const
{
    return {kTailleTangente, tangente_.data(), 0.0f, static_cast<float>(kDemiPiFlottant)};
}

DescripteurTable TablesPartagees::Puissance(const std::vector<float>& t)
{
    return {static_cast<long>(t.size()), t.data(), kPuissanceMin, kPuissanceMax};
}

std::vector<float> TablesPartagees::ConstruitSinus()
{
    // ldexp(1, -13) is 1/8192, so point i is at angle i × 2π / 8192. The copied closing point lets
    // a read at the last index interpolate toward point 0 without going past the end.
    std::vector<float> t(kTailleSinus + 1);
    for (long i = 0; i < kTailleSinus; ++i)
        t[i] = static_cast<float>(std::sin(static_cast<double>(i) * kDeuxPiFlottant * std::ldexp(1.0, -13)));
    t[kTailleSinus] = t[0];
    return t;
}

std::vector<float> TablesPartagees::ConstruitPuissance(double base)
{
    std::vector<float> t(kTaillePuissance);
    const double etendue = static_cast<double>(kPuissanceMax) - kPuissanceMin;
    for (long i = 0; i < kTaillePuissance; ++i)
        t[i] = static_cast<float>(std::pow(base, kPuissanceMin + etendue * i / kTaillePuissance));
    return t;
}

std::vector<float> TablesPartagees::ConstruitDemiTons()
{
    std::vector<float> t(kTailleDemiTons);
    for (long i = 0; i < kTailleDemiTons; ++i)
        t[i] = static_cast<float>(std::pow(kRapportDemiTon, static_cast<double>(i - kCentreDemiTons)));
    return t;
}

std::vector<float> TablesPartagees::ConstruitTangente()
{
    std::vector<float> t(kTailleTangente);
    // The angle runs from 0 to just under π/2, so every entry stays finite; i = 4096 gives
    // tan(π/4) = 1.
    for (long i = 0; i < kTailleTangente; ++i)
        t[i] = static_cast<float>(std::tan(static_cast<double>(i) * kDemiPiFlottant / kTailleTangente));
    return t;
}

std::vector<float> TablesPartagees::ConstruitVelocite()
{
    // 127 entries, not 128: velocities 126 and 127 both give full level.
    std::vector<float> t(kTailleVelocite);
    for (long i = 0; i < kTailleVelocite; ++i)
        t[i] = static_cast<float>(i + 1) / 127.0f;
    return t;
}

std::vector<float> TablesPartagees::ConstruitDemiTons25()
{
    std::vector<float> t(kTailleDemiTons25);
    for (long i = 0; i < kTailleDemiTons25; ++i)
        t[i] = static_cast<float>(std::pow(2.0, (i - 12) / 12.0));
    return t;
}

std::vector<float> TablesPartagees::ConstruitQuartes25()
{
    // Octaves from 1/64 to 64, each followed by the fourth above it.
    std::vector<float> t(kTailleQuartes25);
    for (long i = 0; i < kTailleQuartes25; ++i)
    {
        // i = 0 and 1 give 1/64 and its 4/3 multiple; i = 24 gives 2^6 = 64.
        const double octave = std::ldexp(1.0, i / 2 - 6);
        t[i] = static_cast<float>(i % 2 == 0 ? octave : octave * 4.0 / 3.0);
    }
    return t;
}

std::vector<float> TablesPartagees::ConstruitBend48()
{
    std::vector<float> t(kTailleBend48);
    for (long i = 0; i < kTailleBend48; ++i)
        t[i] = static_cast<float>(std::pow(2.0, (i + 1) / 12.0));
    return t;
}
