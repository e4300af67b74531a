#include "BanqueUsine.h"

#include <cstring>

#include <juce_core/juce_core.h>

#include "IAutoloaderSupport.h"
#include "PluginDataDirectory.h"
#include "RemplacementDurable.h"
#include "VstInstPresetInterface.h"

extern const unsigned char kBanqueUsine[];
extern const std::size_t kBanqueUsineTaille;

namespace BanqueUsine
{
namespace
{
// The file holds this build's bank byte for byte. A start killed or stopped
// by a full disk while writing it left a shorter or damaged file, which the
// autoloader would refuse on every start.
bool Intact(const juce::File& cible)
{
    if (cible.getSize() != juce::int64(kBanqueUsineTaille))
        return false;
    juce::MemoryBlock contenu;
    return cible.loadFileAsData(contenu) && contenu.getSize() == kBanqueUsineTaille
           && std::memcmp(contenu.getData(), kBanqueUsine, kBanqueUsineTaille) == 0;
}
} // namespace

bool Installe()
{
    const juce::File racine(PluginDataDirectory::getPath(VstInstPresetInterface::kFolderName));
    const juce::File dossier = racine.getChildFile(IAutoloaderSupport::kAutoloadFolder);
    const juce::File cible = dossier.getChildFile(kNomFichier);
    if (cible.existsAsFile() && Intact(cible))
        return true;
    // Two first starts at once race to make the folder: the one that loses
    // finds it made.
    if (!dossier.createDirectory() && !dossier.isDirectory())
        return false;
    return RemplacementDurable::Ecrit(cible.getFullPathName().toStdString(), kBanqueUsine, kBanqueUsineTaille);
}
}  // namespace BanqueUsine
