#pragma once
#include "DescripteurTable.h"
#include "Voie.h"

// What the engine fills before each call of CBodshift; each command code reads
// only its own fields.
struct ParamBodshift
{
    long nbrEchSynthese = kNbrEchSynthese;    // samples per block (Init with code 35)
    long nbrEchGarde = kNbrEchGardeDefaut;    // history samples in front of each block (Init with code 35)
    long nbrVoies = 1;                        // voices in use, 1..32 (code 35 and Init)
    DescripteurTable sinus;                   // one sine period of nbrPoints points plus a closing point; null: the module builds its own
    float frequence = 0.0f;                   // base shift, Hz; negative swaps outputs A and B (code 34)
    float quantiteMod1 = 1.0f;                // scaling of modulation input 2 (code 37)
    float quantiteMod2 = 1.0f;                // scaling of modulation input 3 (code 37)
    float quantiteMod3 = 1.0f;                // scaling of modulation input 4 (code 37)
    long gamme = 1;                           // how modulation moves the shift, 1 = x1024 per unit, 2..5 = 5, 50, 500, 5000 Hz per unit (code 34)
    float mixage = 0.5f;                      // output M: 0 = all A (up), 1 = all B (down) (code 34)
    long voie = 0;                            // voice slot 0..31 (code 36)
    long etatVoie = kEtatVoieRepos;           // voice state for code 36: 16 sounds, 18 idle
};
