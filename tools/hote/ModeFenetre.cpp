/*
 * Runs the --gui mode: loads and starts the plug-in, opens its editor in a FenetreHote and lets it
 * settle. It then measures the CPU spent per second in the editor's idle calls and in the whole
 * process, optionally saving a screenshot. The window lives in an inner scope, so it is closed and
 * destroyed, and the resize handler that refers to it cleared, before the plug-in is closed.
 */
#include "ModeFenetre.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "FenetreHote.h"
#include "HoteVst.h"

namespace
{
constexpr float kFrequence = 44100.0f;
constexpr int kTailleBloc = 256;
constexpr int kMsParSeconde = 1000;
constexpr double kNsParMs = 1e6;
constexpr double kSecondesMin = 1e-3;
constexpr int kMiseEnRouteMs = 3000;
} // namespace

int ModeFenetre(const std::string& greffon, int argc, char** argv)
{
    // argv: program, plug-in, --gui, SECONDS, [--grab FILE]
    if (argc != 4 && !(argc == 6 && std::string(argv[4]) == "--grab"))
    {
        std::fprintf(stderr, "usage: korvane-hote PLUGIN.so --gui SECONDS [--grab FILE.ppm]\n");
        return 2;
    }
    const double secondes = std::atof(argv[3]);
    HoteVst hote;
    if (!hote.Charge(greffon))
    {
        std::fprintf(stderr, "%s: %s\n", greffon.c_str(), hote.Erreur().c_str());
        return 1;
    }
    hote.Demarre(kFrequence, kTailleBloc);
    int statut = 0;
    {
        FenetreHote fenetre(hote.Effet());
        // Set before Ouvre, so a resize the editor asks for while opening already reaches the
        // window.
        hote.redimensionne = [&fenetre](int largeur, int hauteur) { return fenetre.Redimensionne(largeur, hauteur); };
        if (!fenetre.Ouvre())
        {
            std::fprintf(stderr, "%s: %s\n", greffon.c_str(), fenetre.Erreur().c_str());
            statut = 1;
        }
        else
        {
            // What an open editor costs once it has settled (its first
            // paint, the cables coming to rest): CPU per second in its idle
            // calls and in the whole process.
            const int totalMs = static_cast<int>(secondes * kMsParSeconde);
            // Settling lasts at most 3 s and at most half the run: SECONDS = 2 gives 1000 ms of
            // settling and 1000 ms measured.
            const int mise = std::min(kMiseEnRouteMs, totalMs / 2);
            fenetre.Attend(mise);
            const long long idleAvant = fenetre.NsCpuIdle();
            const long long processusAvant = FenetreHote::NsCpuProcessus();
            fenetre.Attend(totalMs - mise);
            // Nanoseconds per measured second, floored at 1 ms so that an empty measurement does
            // not divide by zero. Example: 7000 ms measured gives 7e6, so 14e6 ns of CPU prints
            // 2.00 ms.
            const double parSeconde = kNsParMs * std::max(double(totalMs - mise) / kMsParSeconde, kSecondesMin);
            std::printf("CPU per second after %d ms: %.2f ms in the editor's idle, %.2f ms in the process\n", mise,
                        double(fenetre.NsCpuIdle() - idleAvant) / parSeconde,
                        double(FenetreHote::NsCpuProcessus() - processusAvant) / parSeconde);
            if (argc == 6 && !FenetreHote::EcritPpm(fenetre.Capture(), argv[5]))
            {
                std::fprintf(stderr, "cannot write %s\n", argv[5]);
                statut = 1;
            }
            std::printf("editor %dx%d, %ld idles\n", fenetre.Largeur(), fenetre.Hauteur(), fenetre.Idles());
        }
        // Runs even when Ouvre failed, before the resize handler that captures the window is
        // cleared.
        fenetre.Ferme();
        hote.redimensionne = nullptr;
    }
    hote.Ferme();
    return statut;
}
