#pragma once

// Settings of one keyboard-follow zone (kZone1..4).
struct ZoneSuivi
{
    long seuil = 127;          // keys at or below this act as this key
    long pivot = 60;           // key whose pitch factor is 1 and value 0
    float pente = 0.0f;        // semitones of pitch per key; 0: factor 1 and value 0 for every key
    long triggBas = 64;        // trigger range, low key
    long triggHaut = 64;       // trigger range, high key (below the low key: the range wraps)
    long portamento = 1;       // 1: follows the voice's glided key
    long quantise = 0;         // 1: the pitch factor is the table point at or below the position
    long bend = 1;             // pitch bend reaches oscillators and filters on this zone
    float signeBend = 1.0f;    // +1, or -1 for inverted bend
};
