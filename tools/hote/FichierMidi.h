#pragma once
#include <string>
#include <vector>

#include "HoteVst.h"

// Reads a standard MIDI file (format 0 or 1, ticks per quarter note) into
// channel events at sample positions, following the file's tempo changes.
// System-exclusive and meta events other than tempo are skipped. Every
// length is checked against the file: a damaged file gives an error, never
// a read past its end.
class FichierMidi
{
public:
    // False with a message when the file cannot be read or is not one this
    // reader takes.
    static bool Lit(const std::string& chemin, double frequence, std::vector<HoteVst::Evenement>& evenements,
                    std::string& erreur);
    // The same, from the file's bytes.
    static bool LitOctets(const std::vector<unsigned char>& octets, double frequence,
                          std::vector<HoteVst::Evenement>& evenements, std::string& erreur);
};
