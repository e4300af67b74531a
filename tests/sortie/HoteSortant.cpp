// A host process that ends with its plug-in instances open, or closed, for
// the tests that read how it ends. Each argument PLUGIN.so:N opens N
// instances of that shared object (several objects in one process), starts
// each and renders a block with a note in it; then, with "--ferme" first,
// closes every instance, or else lets them go open; then returns from main.
// Exit status 0 from main, 2 when a plug-in did not load; anything else comes
// from the process's end.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "HoteVst.h"

namespace
{
constexpr float kFrequence = 44100.0f;
constexpr long kTampon = 256;
constexpr int kEchec = 2;
} // namespace

int main(int argc, char** argv)
{
    int premier = 1;
    const bool ferme = argc > 1 && std::strcmp(argv[1], "--ferme") == 0;
    if (ferme)
        ++premier;
    std::vector<std::unique_ptr<HoteVst>> instances;
    for (int a = premier; a < argc; ++a)
    {
        const std::string argument = argv[a];
        const size_t deuxPoints = argument.rfind(':');
        if (deuxPoints == std::string::npos)
            return kEchec;
        const std::string greffon = argument.substr(0, deuxPoints);
        const int nombre = std::atoi(argument.c_str() + deuxPoints + 1);
        for (int i = 0; i < nombre; ++i)
        {
            instances.push_back(std::make_unique<HoteVst>());
            HoteVst& h = *instances.back();
            if (!h.Charge(greffon))
            {
                std::fprintf(stderr, "%s: %s\n", greffon.c_str(), h.Erreur().c_str());
                return kEchec;
            }
            h.Demarre(kFrequence, static_cast<int>(kTampon));
            std::vector<float> g, d;
            h.Rend({{0, {0x90, 60, 100}}}, g, d, kTampon, kTampon);
        }
    }
    if (!ferme)
        for (std::unique_ptr<HoteVst>& h : instances)
            h->Abandonne();
    instances.clear();
    return 0;
}
