#pragma once
#include <string>
#include <vector>

// Writes interleaved-free stereo float signals as a 16-bit PCM WAV file.
// Returns false when the file cannot be written.
bool EcritWav(const std::string& chemin, const std::vector<float>& gauche, const std::vector<float>& droite,
              int sampleRate);
