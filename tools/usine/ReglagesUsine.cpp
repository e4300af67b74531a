/*
 * Turns physical quantities into normalised knob positions, mostly by inverting the plug-in's
 * value curves or calling its converters.
 */
#include "ReglagesUsine.h"

#include <cmath>

#include "ValueCurves.h"

namespace ReglagesUsine
{
// Closed-form inverse of that curve: 13 ms gives log 14 / (4 log 14) = 0.25, and 0 ms gives 0.
float Ms(float ms)
{
    // 14^(4x) - 1 milliseconds.
    return static_cast<float>(std::log(1.0 + ms) / (4.0 * std::log(14.0)));
}

float MsRelease(float ms) { return InverseCourbe(kCourbeMilliSecRelease, ms); }
float DbVolume(float db) { return InverseCourbe(kCourbedBVol, db); }
float DbGain(float db) { return dBGainToParam(db); }
float Hz(float hz) { return FreqToParam(hz); }
float Resonance(float r) { return ResonnanceToParam(r); }

float Niveau(float v)
{
    const float u = InverseCourbe(kCourbeNiveau, std::fabs(v));
    // The curve is applied to the magnitude and the result is mirrored around the centre 0.5, with
    // the sign choosing the side.
    return v < 0.0f ? 0.5f - u : 0.5f + u;
}

float HzLent(float hz) { return InverseCourbe(kCourbeLowFreq, hz); }
float MsDelai(float ms) { return InverseCourbe(kCourbeMilliSecDelaiSte, ms); }
float HzChorus(float hz) { return InverseCourbe(kCourbeLowFreqChor, hz); }
float MsChorus(float ms) { return InverseCourbe(kCourbeMilliSecDelaiChor, ms); }
float Largeur(float fraction) { return InverseCourbe(kCourbeWidth, fraction); }
float Note(int note) { return static_cast<float>(note) / 127.0f; }
}  // namespace ReglagesUsine
