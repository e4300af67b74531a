// The install step the README gives a player: `cmake --install BUILD
// --prefix DIR` puts both shared objects, and nothing else, into DIR, and
// each loads from there through its entry point, as a host loads it.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "DspTestSupport.h"
#include "HoteVst.h"
#include "TempDataRoot.h"

namespace
{
struct Installe
{
    const char* fichier;
    const char* nom;
    bool synthe;
};
const Installe kInstalles[] = {{"Korvane2.so", "Korvane2", true}, {"Korvane2 Efx.so", "Korvane2 Efx", false}};

// Runs the install into `dossier`; its output goes to `journal`.
int InstalleDans(const std::string& dossier, const std::string& journal)
{
    const std::string commande = std::string("\"") + KORVANE_CMAKE + "\" --install \"" + KORVANE_BUILD_DIR +
                                 "\" --prefix \"" + dossier + "\" >\"" + journal + "\" 2>&1";
    return std::system(commande.c_str());
}

std::string Contenu(const std::string& chemin)
{
    std::ifstream f(chemin);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

std::set<std::string> Noms(const std::string& dossier)
{
    std::set<std::string> noms;
    std::error_code erreur;
    for (const auto& e : std::filesystem::directory_iterator(dossier, erreur))
        noms.insert(e.path().filename().string());
    return noms;
}

bool ExporteEntree(const std::string& chemin)
{
    void* bibliotheque = dlopen(chemin.c_str(), RTLD_NOW | RTLD_NOLOAD);
    const bool exporte = bibliotheque != nullptr && dlsym(bibliotheque, "VSTPluginMain") != nullptr;
    if (bibliotheque != nullptr)
        dlclose(bibliotheque);
    return exporte;
}
} // namespace

TEST(GreffonInstallation, BothPluginsLandInTheGivenFolderAndLoadFromThere)
{
    // A fresh data root: each installed build's first instance holds the
    // first factory preset, which sounds.
    TempDataRoot racine;
    const std::string dossier = racine.At("vst");
    const std::string journal = racine.At("install.log");
    ASSERT_EQ(InstalleDans(dossier, journal), 0) << Contenu(journal);
    EXPECT_EQ(Noms(dossier), (std::set<std::string>{"Korvane2.so", "Korvane2 Efx.so"}));

    for (const Installe& b : kInstalles)
    {
        SCOPED_TRACE(b.nom);
        const std::string chemin = dossier + "/" + b.fichier;
        HoteVst h;
        ASSERT_TRUE(h.Charge(chemin)) << h.Erreur();
        EXPECT_TRUE(ExporteEntree(chemin));
        EXPECT_EQ(h.Texte(effGetEffectName), b.nom);
        EXPECT_EQ((h.Effet()->flags & effFlagsIsSynth) != 0, b.synthe);
        h.Demarre(44100.0f, 256);
        std::vector<float> g, d;
        h.Rend({{0, {0x90, 60, 100}}, {4410, {0x80, 60, 0}}}, g, d, 8192, 256);
        EXPECT_GT(dsptest::Crete(g), 0.01f);
        h.Ferme();
    }
}
