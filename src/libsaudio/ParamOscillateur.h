#pragma once

// The record the engine fills before sending an oscillator command; each
// command reads only the fields it names.
struct ParamOscillateur
{
    long nbrVoies = 1;             // voice count, 1..32
    long voie = 0;                 // voice slot of a per-voice command, 0..count-1
    float frequence = 440.0f;      // the voice's pitch, Hz, 0.0107..20000
    float largeur = 0.5f;          // the voice's pulse width, 0..0.5
    long etat = 18;                // the voice's state: 16 sounding, 18 idle
    long lenteVoie = 0;            // 1: low range, outputs 1..4 of the slot are block-rate
    long sourceCommune = 0;        // 1: one voice (slot 0) shared by all voices
    long modeSynchro = 0;          // hard sync: 0 off, 1 every master reset, 2 last quarter only
    long phaseAleatoire = 1;       // nonzero: each voice starts at a random phase
    long gammeBasse = 0;           // 1: low range (modulation source)
    float lissageDerive = 2e-6f;   // pitch-drift smoothing per 44-sample step, 0..1
    float profondeurDerive = 1.0f; // pitch-drift depth, relative pitch per unit of drift
    union
    {
        float profondeurFm[5] = {1.0f, 1.0f, 1.0f, 1.0f, 1.0f};  // depths of FM1..FM5, x per unit input
        float profondeurPwm[2];                                   // depths of PWM1, PWM2 (PWM command)
    };
    long tailleSinus = 0;                   // points of one sine cycle (8192 from the engine)
    const float* tableSinus = nullptr;      // tailleSinus + 1 floats; null: the oscillator builds its own
    const float* tablePuissance10 = nullptr;// 10^x table; carried, not read by the oscillator
    long taillePuissance10 = 0;             // its point count
    float minPuissance10 = -3.0f;           // its exponent range
    float maxPuissance10 = 3.0f;
    const float* tablePuissance16 = nullptr;// 16^x table; null: the oscillator builds its own
    long taillePuissance16 = 0;             // its point count (8192 from the engine)
    float minPuissance16 = -3.0f;           // its exponent range, -3..3 from the engine
    float maxPuissance16 = 3.0f;
};
