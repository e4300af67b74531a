#pragma once
// Measuring tools for DSP tests: spectra, gains, levels and sanity scans.
#include <complex>
#include <cstddef>
#include <vector>

namespace dsptest
{
// Magnitude spectrum (bins 0..n/2) of the signal under a Hann window, with
// n the largest power of two not above the signal's length. Magnitudes are
// scaled so that a full-scale sine reads about 1 at its bin.
std::vector<double> Spectre(const std::vector<float>& signal);

// Frequency of the strongest bin between loHz and hiHz, refined by parabolic
// interpolation of the log magnitudes.
double FrequenceDominante(const std::vector<float>& signal, double sampleRate,
                          double loHz = 1.0, double hiHz = 1e12);

// Frequency of a steady tone near approxHz, from the drift of its phase:
// the phase at the coarse estimate is taken in overlapping Hann windows of
// at least eight periods, unwrapped and fitted by a straight line. Finer
// than a spectrum's peak by orders of magnitude on a few seconds of signal.
double FrequenceParPhase(const std::vector<float>& signal, double sampleRate, double approxHz);

// Energy (sum of squared windowed magnitudes) between loHz and hiHz.
double EnergieBande(const std::vector<float>& signal, double sampleRate, double loHz, double hiHz);

// Amplitude of the component at one frequency (Goertzel, whole signal).
double AmplitudeGoertzel(const std::vector<float>& signal, double sampleRate, double hz);

// Gain in dB at one frequency from an input and an output of equal length.
double GainDb(const std::vector<float>& input, const std::vector<float>& output, double sampleRate, double hz);

double Rms(const std::vector<float>& signal);
double Crete(const std::vector<float>& signal);  // peak absolute value
double Moyenne(const std::vector<float>& signal);  // DC

// Lag (in samples) at which the output best matches the input (cross-correlation
// peak), searched from 0 to maxLag.
long RetardImpulsion(const std::vector<float>& input, const std::vector<float>& output, long maxLag);

// Index of the first subnormal (or non-finite) value, or -1 when all are normal or zero.
long PremierSubnormal(const float* values, std::size_t n);
long PremierSubnormal(const double* values, std::size_t n);
inline long PremierSubnormal(const std::vector<float>& v) { return PremierSubnormal(v.data(), v.size()); }

double VersDb(double gain);

// A sine of the given frequency and amplitude.
std::vector<float> Sinus(double hz, double sampleRate, std::size_t n, double amplitude = 1.0);
}  // namespace dsptest
