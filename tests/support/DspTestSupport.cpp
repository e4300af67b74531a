/*
 * Measures test signals in frequency and in time. Spectre applies a Hann window, runs an in-place
 * radix-2 FFT and scales the magnitudes; FrequenceDominante and EnergieBande read that spectrum,
 * and FrequenceParPhase refines FrequenceDominante's estimate by tracking phase across overlapping
 * windows. The other helpers work straight on the samples: amplitude at one frequency, RMS, peak,
 * mean, cross-correlation lag, a scan for subnormal or non-finite values, dB conversion and sine
 * generation. No state is kept between calls.
 */
#include "DspTestSupport.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "ConstantesTest.h"

namespace dsptest
{
namespace
{
// Largest power of two not above n, for example 1000 gives 512; n of 0 or 1 gives 1.
std::size_t PuissanceDeDeux(std::size_t n)
{
    std::size_t p = 1;
    while (p * 2 <= n)
        p *= 2;
    return p;
}

// Iterative Cooley-Tukey in place; the size must be a power of two. j holds the bit-reversed index
// of i, incremented from the top bit down (n = 8: i = 1 pairs with 4, i = 3 with 6), and only i <
// j swaps so each pair moves once.
void Fft(std::vector<std::complex<double>>& a)
{
    const std::size_t n = a.size();
    for (std::size_t i = 1, j = 0; i < n; ++i)
    {
        std::size_t bit = n >> 1;
        for (; j & bit; bit >>= 1)
            j ^= bit;
        j ^= bit;
        if (i < j)
            std::swap(a[i], a[j]);
    }
    // Each stage doubles the butterfly span; wlen is the forward (negative-angle) root of unity
    // for that span, and w steps through its powers by repeated multiplication.
    for (std::size_t len = 2; len <= n; len <<= 1)
    {
        const double angle = -2.0 * kPi / static_cast<double>(len);
        const std::complex<double> wlen(std::cos(angle), std::sin(angle));
        for (std::size_t i = 0; i < n; i += len)
        {
            std::complex<double> w(1.0);
            for (std::size_t j = 0; j < len / 2; ++j)
            {
                const auto u = a[i + j];
                const auto v = a[i + j + len / 2] * w;
                a[i + j] = u + v;
                a[i + j + len / 2] = u - v;
                w *= wlen;
            }
        }
    }
}
}  // namespace

std::vector<double> Spectre(const std::vector<float>& signal)
{
    const std::size_t n = PuissanceDeDeux(signal.size());
    std::vector<std::complex<double>> a(n);
    for (std::size_t i = 0; i < n; ++i)
    {
        // Periodic Hann over the first n samples only; samples past the power of two are dropped.
        const double w = 0.5 - 0.5 * std::cos(2.0 * kPi * static_cast<double>(i) / static_cast<double>(n));
        a[i] = signal[i] * w;
    }
    Fft(a);
    // Real input gives a mirrored spectrum, so only bins 0 to n/2 are kept.
    std::vector<double> mag(n / 2 + 1);
    // Hann window's coherent gain is 0.5; a sine of amplitude A gives A n / 4.
    for (std::size_t k = 0; k <= n / 2; ++k)
        mag[k] = std::abs(a[k]) * 4.0 / static_cast<double>(n);
    return mag;
}

double FrequenceDominante(const std::vector<float>& signal, double sampleRate, double loHz, double hiHz)
{
    const auto mag = Spectre(signal);
    // Recovers n from the bin count: 16384 samples at 44100 Hz give bins of about 2.69 Hz.
    const double n = static_cast<double>((mag.size() - 1) * 2);
    const double binHz = sampleRate / n;
    // lo is at least 1 and hi at most the second-to-last bin, so best - 1 and best + 1 below
    // always exist; the 1e15 cap keeps the double in range before the cast.
    std::size_t lo = std::max<std::size_t>(1, static_cast<std::size_t>(loHz / binHz));
    std::size_t hi = std::min(mag.size() - 2, static_cast<std::size_t>(std::min(hiHz / binHz, 1e15)));
    std::size_t best = lo;
    for (std::size_t k = lo; k <= hi; ++k)
        if (mag[k] > mag[best])
            best = k;
    // Parabola through the log magnitudes of the peak and its neighbours; delta is its vertex
    // offset in bins, 0 when both neighbours are equal. The 1e-300 keeps log away from zero.
    const double a = std::log(mag[best - 1] + 1e-300);
    const double b = std::log(mag[best] + 1e-300);
    const double c = std::log(mag[best + 1] + 1e-300);
    const double denom = a - 2.0 * b + c;
    const double delta = denom != 0.0 ? 0.5 * (a - c) / denom : 0.0;
    return (static_cast<double>(best) + delta) * binHz;
}

double FrequenceParPhase(const std::vector<float>& signal, double sampleRate, double approxHz)
{
    const double f0 = FrequenceDominante(signal, sampleRate, 0.9 * approxHz, 1.1 * approxHz);
    // Window of at least 4096 samples and eight periods: 27.5 Hz at 44100 needs 12829, so 4096
    // doubles to 16384.
    std::size_t largeur = 4096;
    while (static_cast<double>(largeur) < 8.0 * sampleRate / f0)
        largeur *= 2;
    const std::size_t pas = largeur / 2;
    std::vector<double> fenetre(largeur);
    for (std::size_t n = 0; n < largeur; ++n)
        fenetre[n] = 0.5 - 0.5 * std::cos(2.0 * kPi * static_cast<double>(n) / static_cast<double>(largeur));

    // Phase of each window against the coarse frequency, on one time axis.
    std::vector<double> temps, phases;
    double precedente = 0.0, deroulee = 0.0;
    for (std::size_t debut = 0; debut + largeur <= signal.size(); debut += pas)
    {
        // Demodulating with absolute time puts every window on one phase reference, so a residual
        // offset df makes the phase grow by 2π df per second.
        std::complex<double> c = 0.0;
        for (std::size_t n = 0; n < largeur; ++n)
        {
            const double t = static_cast<double>(debut + n) / sampleRate;
            c += signal[debut + n] * fenetre[n] * std::polar(1.0, -2.0 * kPi * f0 * t);
        }
        const double phi = std::arg(c);
        // Each step between windows is wrapped into [-π, π] before it is added, so the residual
        // must turn less than half a cycle per hop.
        if (!phases.empty())
            deroulee += std::remainder(phi - precedente, 2.0 * kPi);
        precedente = phi;
        phases.push_back(deroulee);
        temps.push_back((static_cast<double>(debut) + 0.5 * static_cast<double>(largeur)) / sampleRate);
    }
    // A signal shorter than two windows leaves no slope to fit, and the coarse estimate stands.
    if (phases.size() < 2)
        return f0;
    // Least-squares slope of phase against time, in radians per second; dividing by 2π turns it
    // into the Hz to add to f0.
    double mt = 0.0, mp = 0.0;
    for (std::size_t k = 0; k < phases.size(); ++k)
    {
        mt += temps[k];
        mp += phases[k];
    }
    mt /= static_cast<double>(phases.size());
    mp /= static_cast<double>(phases.size());
    double stp = 0.0, stt = 0.0;
    for (std::size_t k = 0; k < phases.size(); ++k)
    {
        stp += (temps[k] - mt) * (phases[k] - mp);
        stt += (temps[k] - mt) * (temps[k] - mt);
    }
    return f0 + stp / stt / (2.0 * kPi);
}

double EnergieBande(const std::vector<float>& signal, double sampleRate, double loHz, double hiHz)
{
    const auto mag = Spectre(signal);
    const double n = static_cast<double>((mag.size() - 1) * 2);
    const double binHz = sampleRate / n;
    double e = 0.0;
    for (std::size_t k = 0; k < mag.size(); ++k)
    {
        // Bins count only when their centre frequency lies in [loHz, hiHz], both ends included.
        const double f = static_cast<double>(k) * binHz;
        if (f >= loHz && f <= hiHz)
            e += mag[k] * mag[k];
    }
    return e;
}

double AmplitudeGoertzel(const std::vector<float>& signal, double sampleRate, double hz)
{
    // One DFT term summed directly at hz, so the frequency need not fall on a bin; 2/N scales a
    // sine of amplitude A to about A.
    const double w = 2.0 * kPi * hz / sampleRate;
    double re = 0.0, im = 0.0;
    for (std::size_t i = 0; i < signal.size(); ++i)
    {
        re += signal[i] * std::cos(w * static_cast<double>(i));
        im -= signal[i] * std::sin(w * static_cast<double>(i));
    }
    return 2.0 * std::hypot(re, im) / static_cast<double>(signal.size());
}

double GainDb(const std::vector<float>& input, const std::vector<float>& output, double sampleRate, double hz)
{
    return VersDb(AmplitudeGoertzel(output, sampleRate, hz) / AmplitudeGoertzel(input, sampleRate, hz));
}

double Rms(const std::vector<float>& signal)
{
    double s = 0.0;
    for (float x : signal)
        s += static_cast<double>(x) * x;
    return signal.empty() ? 0.0 : std::sqrt(s / static_cast<double>(signal.size()));
}

double Crete(const std::vector<float>& signal)
{
    double p = 0.0;
    for (float x : signal)
        p = std::max(p, static_cast<double>(std::fabs(x)));
    return p;
}

double Moyenne(const std::vector<float>& signal)
{
    double s = 0.0;
    for (float x : signal)
        s += x;
    return signal.empty() ? 0.0 : s / static_cast<double>(signal.size());
}

long RetardImpulsion(const std::vector<float>& input, const std::vector<float>& output, long maxLag)
{
    // Strict > keeps the smallest lag on ties; products past the end of either vector are left
    // out.
    long best = 0;
    double bestValue = -std::numeric_limits<double>::infinity();
    for (long lag = 0; lag <= maxLag; ++lag)
    {
        double s = 0.0;
        for (std::size_t i = 0; i + static_cast<std::size_t>(lag) < output.size() && i < input.size(); ++i)
            s += static_cast<double>(input[i]) * output[i + lag];
        if (s > bestValue)
        {
            bestValue = s;
            best = lag;
        }
    }
    return best;
}

long PremierSubnormal(const float* values, std::size_t n)
{
    for (std::size_t i = 0; i < n; ++i)
    {
        // FP_ZERO is not matched, so zeros count as normal.
        const int c = std::fpclassify(values[i]);
        if (c == FP_SUBNORMAL || c == FP_NAN || c == FP_INFINITE)
            return static_cast<long>(i);
    }
    return -1;
}

long PremierSubnormal(const double* values, std::size_t n)
{
    for (std::size_t i = 0; i < n; ++i)
    {
        const int c = std::fpclassify(values[i]);
        if (c == FP_SUBNORMAL || c == FP_NAN || c == FP_INFINITE)
            return static_cast<long>(i);
    }
    return -1;
}

double VersDb(double gain)
{
    // A zero gain is clamped to 1e-300 and reads -6000 dB, not minus infinity.
    return 20.0 * std::log10(std::max(gain, 1e-300));
}

std::vector<float> Sinus(double hz, double sampleRate, std::size_t n, double amplitude)
{
    std::vector<float> s(n);
    for (std::size_t i = 0; i < n; ++i)
        s[i] = static_cast<float>(amplitude * std::sin(2.0 * kPi * hz * static_cast<double>(i) / sampleRate));
    return s;
}
}  // namespace dsptest
