// Renders the demonstration into a WAV file.
#include <cstdio>
#include <vector>

#include "TablesPartagees.h"
#include "WavWriter.h"

int main(int argc, char** argv)
{
    const char* chemin = argc > 1 ? argv[1] : "korvane-phrase.wav";
    const int rate = 44100;
    const auto sinus = TablesPartagees::ConstruitSinus();
    std::vector<float> signal(rate);
    double phase = 0.0;
    for (float& x : signal)
    {
        x = 0.25f * LitTableIndex(sinus.data(), static_cast<long>(sinus.size()), phase);
        phase += 8192.0 * 440.0 / rate;
        if (phase >= 8192.0)
            phase -= 8192.0;
    }
    if (!EcritWav(chemin, signal, signal, rate))
    {
        std::fprintf(stderr, "cannot write %s\n", chemin);
        return 1;
    }
    std::printf("wrote %s\n", chemin);
    return 0;
}
