#pragma once
#include <cstdint>

// What tells the two builds of the plug-in apart; everything else is shared.
struct IdentiteGreffon
{
    const char* nomEffet; // effect name the host shows
    int32_t idUnique;     // VST unique identifier
    bool synthetiseur;    // declared as an instrument (synthesizer flag and category)
};

// The instrument build, "Korvane2", and the effect build, "Korvane2 Efx".
extern const IdentiteGreffon kIdentiteInstrument;
extern const IdentiteGreffon kIdentiteEffet;
