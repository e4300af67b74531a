/*
 * Writes a stereo 16-bit PCM WAV file: a 44-byte header, then the two channels interleaved frame
 * by frame.
 */
#include "WavWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>

namespace
{
void Ecrit32(std::ofstream& f, uint32_t v)
{
    // Bytes go out lowest first, as WAV's little-endian fields need, whatever the host's byte
    // order.
    const char b[4] = {char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
    f.write(b, 4);
}
void Ecrit16(std::ofstream& f, uint16_t v)
{
    const char b[2] = {char(v), char(v >> 8)};
    f.write(b, 2);
}
}  // namespace

bool EcritWav(const std::string& chemin, const std::vector<float>& gauche, const std::vector<float>& droite,
              int sampleRate)
{
    std::ofstream f(chemin, std::ios::binary);
    if (!f)
        return false;
    // The shorter signal sets the frame count; each frame is 4 bytes, two 16-bit samples.
    const uint32_t frames = static_cast<uint32_t>(std::min(gauche.size(), droite.size()));
    const uint32_t octets = frames * 4;
    f.write("RIFF", 4);
    Ecrit32(f, 36 + octets);
    f.write("WAVEfmt ", 8);
    Ecrit32(f, 16);
    Ecrit16(f, 1);  // PCM
    Ecrit16(f, 2);
    Ecrit32(f, static_cast<uint32_t>(sampleRate));
    // Byte rate is rate times 4, so 44100 gives 176400.
    Ecrit32(f, static_cast<uint32_t>(sampleRate) * 4);
    Ecrit16(f, 4);
    Ecrit16(f, 16);
    f.write("data", 4);
    Ecrit32(f, octets);
    for (uint32_t i = 0; i < frames; ++i)
        for (float x : {gauche[i], droite[i]})
            Ecrit16(f, static_cast<uint16_t>(static_cast<int16_t>(std::lround(std::clamp(x, -1.0f, 1.0f) * 32767.0f))));
    // A failed write anywhere shows in the stream state here.
    return static_cast<bool>(f);
}
