// Renders the demonstration phrase through the voice engine into a WAV file:
// the engine is driven as the plug-in's audio callback drives it, in host
// buffers that are not a multiple of the engine's 44-sample block.
#include <cmath>
#include <cstdio>
#include <vector>

#include "PatchDemonstration.h"
#include "PiloteMoteur.h"
#include "WavWriter.h"

namespace
{
constexpr float kFrequenceEch = 44100.0f;
constexpr long kTailleTampon = 300;   // host buffer, samples
constexpr long kNbrVoies = 8;
constexpr double kQueueSecondes = 2.0;  // release and delay tails after the last note
}  // namespace

int main(int argc, char** argv)
{
    const char* chemin = argc > 1 ? argv[1] : "korvane-phrase.wav";
    PiloteMoteur pilote;
    if (pilote.Init(kFrequenceEch) != 0)
    {
        std::fprintf(stderr, "engine initialisation failed\n");
        return 1;
    }
    PatchDemonstration(pilote, kNbrVoies);
    const long debut = static_cast<long>(0.1 * kFrequenceEch);
    const long fin = PhraseDemonstration(pilote, debut, kFrequenceEch) + static_cast<long>(kQueueSecondes * kFrequenceEch);

    std::vector<float> gauche(fin), droite(fin);
    pilote.Rend(gauche.data(), droite.data(), fin, kTailleTampon);

    double crete = 0.0, energie = 0.0;
    for (long i = 0; i < fin; ++i)
    {
        crete = std::max(crete, static_cast<double>(std::max(std::fabs(gauche[i]), std::fabs(droite[i]))));
        energie += 0.5 * (static_cast<double>(gauche[i]) * gauche[i] + static_cast<double>(droite[i]) * droite[i]);
    }
    if (!EcritWav(chemin, gauche, droite, static_cast<int>(kFrequenceEch)))
    {
        std::fprintf(stderr, "cannot write %s\n", chemin);
        return 1;
    }
    std::printf("wrote %s: %.2f s, peak %.3f, RMS %.4f\n", chemin, fin / kFrequenceEch, crete,
                std::sqrt(energie / static_cast<double>(fin)));
    return 0;
}
