#pragma once
#include <cstdint>

// Conversions from a normalised parameter value x (normally 0..1) to the unit
// the engine takes, and back. Pure functions in single precision: the engine
// road and the value texts both call them, so a text shows exactly the value
// the engine receives. Nothing is clamped: inputs outside 0..1 extend the end
// segments.

// A piecewise-linear curve: breakpoints with x ascending from 0, and the
// single-precision slope and intercept of each segment as worked out from its
// two breakpoints (a = dy / dx, b = y0 - a x0). An input on a breakpoint uses
// the segment above it.
struct CourbeLineaire
{
    int nbrSegments; // 3 or 4
    float x[5];      // breakpoint abscissae, x[0] = 0
    float y[5];      // breakpoint ordinates, rising
    float a[4];      // segment slopes
    float b[4];      // segment intercepts
};

float EvalueCourbe(const CourbeLineaire& c, float x);
// Inverse by ordinate: the first segment whose upper ordinate is above y,
// else the last one; (y - b) / a.
float InverseCourbe(const CourbeLineaire& c, float y);

// Curves over 0..1.
inline constexpr CourbeLineaire kCourbeMilliSecRelease{
    4, {0.0f, 0.05f, 0.2f, 0.7f, 1.0f}, {2.0f, 30.0f, 300.0f, 5000.0f, 70000.0f},
    {560.0f, 1799.9999f, 9400.0f, 216666.66f}, {2.0f, -59.999992f, -1580.0f, -146666.66f}};
inline constexpr CourbeLineaire kCourbedBVol{
    3, {0.0f, 0.05f, 0.5f, 1.0f}, {-100.0f, -80.0f, -12.0f, 12.0f},
    {400.0f, 151.11111f, 48.0f}, {-100.0f, -87.55556f, -36.0f}};
inline constexpr CourbeLineaire kCourbeFreq{
    4, {0.0f, 0.05f, 0.2f, 0.3f, 1.0f}, {20.0f, 40.0f, 200.0f, 1000.0f, 22045.0f},
    {400.0f, 1066.6666f, 7999.9995f, 30064.287f}, {20.0f, -13.333332f, -1399.9999f, -8019.286f}};
inline constexpr CourbeLineaire kCourbeResonnance{
    4, {0.0f, 0.1f, 0.5f, 0.8f, 1.0f}, {0.0f, 4.0f, 18.0f, 19.8f, 20.0f},
    {40.0f, 35.0f, 5.999997f, 1.0000039f}, {0.0f, 0.5f, 15.000002f, 18.999996f}};
inline constexpr CourbeLineaire kCourbedBGain{
    4, {0.0f, 0.2f, 0.5f, 0.8f, 1.0f}, {-60.0f, -20.0f, 0.0f, 6.0f, 24.0f},
    {200.0f, 66.666664f, 20.0f, 90.00001f}, {-60.0f, -33.333332f, -10.0f, -66.00001f}};
inline constexpr CourbeLineaire kCourbeWidth{
    4, {0.0f, 0.1f, 0.5f, 0.9f, 1.0f}, {0.0f, 0.01f, 0.25f, 0.49f, 0.5f},
    {0.099999994f, 0.59999996f, 0.6000001f, 0.09999988f}, {0.0f, -0.049999997f, -0.05000004f, 0.40000013f}};
inline constexpr CourbeLineaire kCourbeMilliSecDelaiSte{
    3, {0.0f, 0.5f, 0.8f, 1.0f}, {0.0f, 500.0f, 2000.0f, 5000.0f},
    {1000.0f, 5000.0f, 15000.001f}, {0.0f, -2000.0f, -10000.001f}};
inline constexpr CourbeLineaire kCourbeFreqRing{
    4, {0.0f, 0.05f, 0.2f, 0.3f, 1.0f}, {0.01f, 5.0f, 50.0f, 500.0f, 5000.0f},
    {99.799995f, 300.0f, 4499.9995f, 6428.572f}, {0.01f, -10.0f, -849.99994f, -1428.5717f}};
inline constexpr CourbeLineaire kCourbeLowFreq{
    4, {0.0f, 0.1f, 0.2f, 0.3f, 1.0f}, {0.00625f, 0.025f, 0.1f, 1.0f, 20.0f},
    {0.1875f, 0.75f, 8.999999f, 27.142859f}, {0.00625f, -0.050000004f, -1.6999998f, -7.1428576f}};
inline constexpr CourbeLineaire kCourbeMilliSecSuiveur{
    4, {0.0f, 0.1f, 0.2f, 0.7f, 1.0f}, {2.0f, 10.0f, 30.0f, 50.0f, 300.0f},
    {80.0f, 200.0f, 40.0f, 833.3333f}, {2.0f, -10.0f, 22.0f, -533.3333f}};
inline constexpr CourbeLineaire kCourbeMilliSecDelai{
    4, {0.0f, 0.1f, 0.2f, 0.7f, 1.0f}, {0.0f, 100.0f, 500.0f, 1000.0f, 3000.0f},
    {1000.0f, 4000.0f, 1000.0f, 6666.6665f}, {0.0f, -300.0f, 300.0f, -3666.6665f}};
// Starts at 1e-7 Hz, not 0, so a chorus LFO never stops over 0..1.
inline constexpr CourbeLineaire kCourbeLowFreqChor{
    4, {0.0f, 0.01f, 0.1f, 0.3f, 1.0f}, {0.0000001f, 0.1f, 0.2f, 5.0f, 15.0f},
    {9.99999f, 1.111111f, 23.999998f, 14.285714f}, {0.0000001f, 0.08888889f, -2.1999998f, 0.7142854f}};
inline constexpr CourbeLineaire kCourbeMilliSecDelaiChor{
    4, {0.0f, 0.3f, 0.5f, 0.8f, 1.0f}, {0.0f, 1.0f, 5.0f, 20.0f, 30.0f},
    {3.3333333f, 20.000002f, 49.999996f, 50.000004f}, {0.0f, -5.000001f, -19.999998f, -20.000004f}};

// Magnitudes of the bipolar curves over u = |x - 0.5|, 0..0.5.
inline constexpr CourbeLineaire kCourbeNiveau{
    4, {0.0f, 0.05f, 0.3f, 0.45f, 0.5f}, {0.0f, 0.0001f, 0.25f, 0.6f, 1.0f},
    {0.0019999999f, 0.9996f, 2.333334f, 7.9999976f}, {0.0f, -0.049879998f, -0.45000023f, -2.999999f}};
// Tops out at one equal-tempered semitone, 2^(1/12) - 1 in single precision.
inline constexpr CourbeLineaire kCourbeFineTune{
    4, {0.0f, 0.1f, 0.2f, 0.3f, 0.5f}, {0.0f, 0.0005f, 0.003f, 0.02f, 0.059463095f},
    {0.0050000004f, 0.024999999f, 0.16999997f, 0.19731548f}, {0.0f, -0.0019999999f, -0.030999994f, -0.039194647f}};
inline constexpr CourbeLineaire kCourbeFineTuneLfo{
    4, {0.0f, 0.1f, 0.2f, 0.3f, 0.5f}, {1.0f, 1.5f, 4.0f, 16.0f, 32.0f},
    {5.0f, 25.0f, 119.99999f, 80.00001f}, {1.0f, -1.0f, -19.999998f, -8.000004f}};

float ParamToMilliSec(float x);          // ms, 14^(4x) - 1: 0 .. 38415
float ParamToMilliSecRelease(float x);   // ms, 2 .. 70000
float ParamTodBVol(float x);             // dB, -100 .. +12
float ParamToNiveau(float x);            // signed level -1 .. +1, exactly 0 within 0.045 of the centre
float ParamToFreq(float x);              // Hz, 20 .. 22045
float ParamToResonnance(float x);        // resonance amount 0 .. 20
float ParamTodBGain(float x);            // dB, -60 .. +24
int64_t ParamToNote(float x);            // MIDI note 0 .. 127, halves rounded up
float ParamToPenteFreq(float x);         // key-follow slope 0 .. 4, detents at 0.5, 1, 2, 3, 4
float ParamToWidth(float x);             // pulse-width fraction 0 .. 0.5
float ParamToFineTune(float x);          // frequency ratio 0.9405369 .. 1.0594631
float ParamToFineTuneLfo(float x);       // frequency ratio 1/32 .. 32
float ParamToMilliSecDelaiSte(float x);  // ms, 0 .. 5000
float ParamToSyncLfo(float x);           // tempo step -8..-2, 1..9 (whole numbers)
float ParamToFreqRing(float x);          // Hz, 0.01 .. 5000
float ParamToFreqbod(float x, int64_t range); // Hz; range 1 exponential 2..1024, ranges 2..5 linear
float ParamToLowFreq(float x);           // Hz, 0.00625 .. 20
float ParamToMilliSecSuiveur(float x);   // ms, 2 .. 300
float ParamToMilliSecDelai(float x);     // ms, 0 .. 3000
float ParamToLowFreqChor(float x);       // Hz, 1e-7 .. 15
float ParamToMilliSecDelaiChor(float x); // ms, 0 .. 30
float ParamToResonnateur(float x);       // resonator Q, 1.414 .. 150
float ParamToRapportFM(float x);         // FM ratio, x itself

float FreqToParam(float hz);             // inverse of ParamToFreq
float dBGainToParam(float db);           // inverse of ParamTodBGain
float ResonnanceToParam(float r);        // inverse of ParamToResonnance
