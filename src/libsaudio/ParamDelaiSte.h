#pragma once

// Record of an output bus's stereo delay (command 22 applies all of it).
struct ParamDelaiSte
{
    float tempsGauche = 1000.0f;     // left time, ms (0 .. 3000)
    long diviseurGauche = 1;         // with tempo sync: n > 0 gives n beats, n < 0 1/|n| beat, 0 gives 0 ms
    float reinjectionGauche = -200.0f;  // left output into the left line, dB
    long diviseurDroit = 1;          // as diviseurGauche, right side
    float tempsDroit = 1000.0f;      // right time, ms (0 .. 3000)
    float reinjectionDroite = -200.0f;  // right output into the right line, dB
    float croiseeDroite = -200.0f;   // right output into the left line, dB
    float croiseeGauche = -200.0f;   // left output into the right line, dB
    long synchroTempo = 0;           // nonzero: times follow the tempo
    float tempo = 120.0f;            // beats per minute
    float niveauEffet = 0.0f;        // wet level, dB
    float niveauDirect = -200.0f;    // dry level, dB
};
