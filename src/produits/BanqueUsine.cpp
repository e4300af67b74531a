#include "BanqueUsine.h"

#include <juce_core/juce_core.h>

#include "IAutoloaderSupport.h"
#include "PluginDataDirectory.h"
#include "VstInstPresetInterface.h"

extern const unsigned char kBanqueUsine[];
extern const std::size_t kBanqueUsineTaille;

namespace BanqueUsine
{
bool Installe()
{
    const juce::File racine(PluginDataDirectory::getPath(VstInstPresetInterface::kFolderName));
    const juce::File dossier = racine.getChildFile(IAutoloaderSupport::kAutoloadFolder);
    const juce::File cible = dossier.getChildFile(kNomFichier);
    if (cible.existsAsFile())
        return true;
    // Two first starts at once race to make the folder: the one that loses
    // finds it made.
    if (!dossier.createDirectory() && !dossier.isDirectory())
        return false;
    juce::TemporaryFile temporaire(cible);
    if (!temporaire.getFile().replaceWithData(kBanqueUsine, kBanqueUsineTaille))
        return false;
    return temporaire.overwriteTargetFileWithTemporary();
}
}  // namespace BanqueUsine
