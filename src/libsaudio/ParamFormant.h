#pragma once
#include "DescripteurTable.h"
#include "Voie.h"

// What the engine fills before each call of CFormant; each command code reads
// only its own fields.
struct ParamFormant
{
    long nbrVoies = 1;                        // voices in use, 1..32 (codes 132 and Init)
    long nbrEchSynthese = kNbrEchSynthese;    // samples per block (Init with code 132)
    long nbrEchGarde = kNbrEchGardeDefaut;    // history samples in front of each block (Init with code 132)
    long indice = 0;                          // band 0..3 (codes 135, 136) or voice slot 0..31 (code 134)
    long etatVoie = kEtatVoieRepos;           // voice state for code 134: 16 sounds, 18 idle
    float frequence = 100.0f;                 // band centre frequency, Hz (code 135)
    float gain = 0.0f;                        // band gain, dB, 0 = band bypassed (code 135)
    float resonance = 1.0f;                   // band quality factor Q, at least 0.01 (code 135)
    float voyelle = 0.0f;                     // vowel position 0..1 (code 137)
    long reserve1 = 0;                        // written by the engine with code 137, read by nothing
    long reserve2 = 0;                        // read by nothing
    float modFrequence = 0.0f;                // frequency-modulation amount, powers of 512 per unit (code 136)
    float modGain = 0.0f;                     // gain-modulation amount, 12 dB per unit (code 136)
    float modResonance = 0.0f;                // resonance-modulation amount, 40 Q per unit (code 136)
    float modVoyelle = 0.0f;                  // vowel-modulation amount, half the vowel range per unit (code 137)
    DescripteurTable puissance512;            // 512^x over [-3, 3); null: the module builds its own
    DescripteurTable puissance10;             // 10^x over [-3, 3); null: the module builds its own
    DescripteurTable tangente;                // tan(x) over [0, pi/2); null: the module builds its own
};
