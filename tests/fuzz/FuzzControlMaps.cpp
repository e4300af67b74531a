// The MIDI control-map files: two map files, "configurations.props" and the
// old text template, as a copied control folder may hold them. They load and
// convert without fault, and once the repository has written them back,
// they load and write again to the same files.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <juce_data_structures/juce_data_structures.h>

#include "CJuceFileIO.h"
#include "ControlMapClient.h"
#include "ControlMapRepository.h"
#include "FolderSnapshot.h"
#include "FuzzParts.h"
#include "OldMidiTemplate.h"
#include "PluginSpecific.h"
#include "TempDataRoot.h"

namespace
{
constexpr const char* kControl = "control";
constexpr const char* kImportee = "configimported";
// The parts of an input, in order: where each is written.
const char* const kFichiers[] = {"control/Alpha.xml", "control/configurations.props", "save/controlMidi",
                                 "control/Beta.xml"};
constexpr std::size_t kNbrParties = std::size(kFichiers);

// A few names of the patch-file vocabulary, as the plug-in answers them: a
// cable input gives its jack number, another name its index.
long Cherche(char* nom, long* index)
{
    static const std::map<std::string, long> indices = {
        {"TEMPS_ATTAQUE_VCA1", 0}, {"TEMPS_SLOP_VCA1", 1}, {"GAIN_VCA1", 2}, {"GAIN_VCA2", 3}};
    *index = -1;
    if (std::strcmp(nom, "INPUT_AUDIO_VCA1") == 0)
    {
        *index = 600;
        return 17;
    }
    const auto trouve = indices.find(nom);
    if (trouve != indices.end())
        *index = trouve->second;
    return -1;
}

struct Dossier
{
    TempDataRoot racine;
    PluginSpecific noms{"Korvane2", "ZELK"};

    void Vide() const
    {
        for (const auto& entree : std::filesystem::directory_iterator(racine.Path()))
            std::filesystem::remove_all(entree.path());
        racine.MakeFolder(kControl);
        racine.MakeFolder("save");
    }

    // Loads the folder through a client as an instance does, touches every
    // configuration, and lets the repository write it all back.
    void Charge(bool importeModele) const
    {
        ControlMapClient client;
        client.getRepository().init(juce::File(racine.At(kControl)));
        for (const juce::String& nom : client.getConfigNames())
        {
            client.load(nom);
            client.getControlId(0);
        }
        client.getDefault();
        if (!importeModele)
            return;
        juce::PropertySet preferences(true);
        OldMidiTemplate::Import(
            preferences, kImportee,
            [this]() -> CCPFileIO* {
                auto* fichier = new CJuceFileIO(&noms);
                if (fichier->Open(noms.controlMidiFile.c_str(), "r") == CCPFileIO::kOk)
                    return fichier;
                delete fichier;
                return nullptr;
            },
            client, Cherche);
    }
};

Dossier& LeDossier()
{
    static Dossier dossier;
    return dossier;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    Dossier& d = LeDossier();
    d.Vide();
    const std::vector<std::string> parties = FuzzParts::Split(data, size, kNbrParties);
    for (std::size_t i = 0; i < kNbrParties; ++i)
        if (!parties[i].empty())
            d.racine.WriteFile(kFichiers[i], parties[i]);
    d.Charge(true);
    // The first load may choose a default where the folder named none; from
    // the second on, what was written loads back as it was.
    d.Charge(false);
    const FolderSnapshot ecrit = TakeSnapshot(d.racine.At(kControl));
    d.Charge(false);
    const FolderSnapshot reecrit = TakeSnapshot(d.racine.At(kControl));
    if (reecrit != ecrit)
    {
        std::fprintf(stderr, "written:\n%s\nwritten again:\n%s\n", Describe(ecrit).c_str(), Describe(reecrit).c_str());
        FuzzParts::Fail("what the repository wrote loads and writes the same");
    }
    return 0;
}
