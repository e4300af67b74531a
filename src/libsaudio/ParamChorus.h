#pragma once

// Record of an output bus's chorus (command 25 applies all of it).
struct ParamChorus
{
    static constexpr float kDelaiMaxMs = 30.0f;  // the longest centre delay the parameters send
    static constexpr float kLargeurMax = 1.0f;   // the widest stereo width they send

    float frequenceEch = 44100.0f;  // sample rate, Hz (read by Init)
    long nbrEchSynthese = 44;       // block length, samples (copied by Init, not used)
    long voix = 0;                  // 0: one tap per side, 1: two, any other value: three
    float vitesse = 0.0f;           // rate of the first sweep LFO, Hz
    float profondeur = 0.0f;        // sweep depth 0 .. 1 (above 1 taken as 1)
    float vitesseStereo = 0.0f;     // rate of the stereo LFO, Hz
    float largeurStereo = 0.0f;     // stereo width 0 .. 1: offsets swing over 0 .. 25 ms x width
    float delai = 0.0f;             // centre delay, ms
    float niveauEffet = 0.0f;       // wet level, dB
    float niveauDirect = 0.0f;      // dry level, dB
};
