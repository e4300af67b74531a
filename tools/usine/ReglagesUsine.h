#pragma once
// Knob positions from the units a sound designer thinks in: each function
// gives the normalised value whose curve yields the asked quantity, so the
// factory patches read as milliseconds, decibels and hertz.
namespace ReglagesUsine
{
float Ms(float ms);            // attack, decay, slope, glide and fade times
float MsRelease(float ms);     // release times
float DbVolume(float db);      // amplifier, mixer and effect levels
float DbGain(float db);        // filter and master gains
float Hz(float hz);            // filter cutoffs and noise filters
float Resonance(float r);      // filter resonance 0..20
float Niveau(float v);         // bipolar modulation amounts -1..1
float HzLent(float hz);        // LFO and sequencer rates
float MsDelai(float ms);       // stereo delay times
float HzChorus(float hz);      // chorus rate
float MsChorus(float ms);      // chorus delay
float Largeur(float fraction); // pulse width 0..0.5
float Note(int note);          // keyboard-zone notes
}  // namespace ReglagesUsine
