// The preferences file: any bytes load as settings without fault, and what
// the store writes loads back to the same settings and writes the same bytes.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "FuzzParts.h"
#include "TempDataRoot.h"
#include "jucePreferencesManagerImplementation.h"

namespace
{
constexpr const char* kFichier = "preferences.txt";
constexpr const char* kCleEssai = "fuzzKey";

TempDataRoot& LaRacine()
{
    static TempDataRoot racine;
    return racine;
}

std::string Decrit(const juce::StringPairArray& reglages)
{
    std::string texte;
    for (int i = 0; i < reglages.size(); ++i)
        texte += "[" + reglages.getAllKeys()[i].toStdString() + "] = [" + reglages.getAllValues()[i].toStdString() + "]\n";
    return texte;
}

// Loads the file into a fresh store, changes one setting and writes it.
juce::StringPairArray ChargeEtEcrit(const juce::File& fichier)
{
    jucePreferencesManagerImplementation store;
    store.setPreferenceFile(fichier);
    store.getPrefIntValue("width", 800);
    store.getPrefValueIfExists("theme", "");
    store.setPrefValue(kCleEssai, "1");
    FuzzParts::Check(store.ensureWrittenToFile(), "the preferences are written");
    return store.getAllProperties();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    TempDataRoot& racine = LaRacine();
    racine.WriteFile(kFichier, std::string(reinterpret_cast<const char*>(data), size));
    const juce::File fichier(racine.At(kFichier));
    const juce::StringPairArray premiers = ChargeEtEcrit(fichier);
    const std::string ecrit = racine.ReadFile(kFichier);
    const juce::StringPairArray relus = ChargeEtEcrit(fichier);
    if (!(relus == premiers))
    {
        std::fprintf(stderr, "loaded:\n%s\nloaded again:\n%s\n", Decrit(premiers).c_str(), Decrit(relus).c_str());
        FuzzParts::Fail("the written file loads back to the same settings");
    }
    FuzzParts::Check(racine.ReadFile(kFichier) == ecrit, "the written file writes back the same");
    return 0;
}
