#pragma once

// Record the engine fills before calling CDualTriggDelai::Init or Parametrage.
struct ParamDualTriggDelai
{
    long nbrVoies = 0;        // voice count, 1..32 (command 128)
    long nbrEchSynthese = 0;  // block length, samples (44)
    long nbrEchGarde = 0;     // history samples kept in front of each block
    float delai1 = 0.0f;      // delay of channel 1, blocks (truncated; about 1 ms each at 44.1 kHz), 0..3000
    float delai2 = 0.0f;      // delay of channel 2, blocks, 0..3000
    long mode = 0;            // 0 independent, 1 both channels from input 1, 2 channel 2 after channel 1
};
