// The old MIDI template of CKorvaner: imported once into a control-map
// configuration, and the writer kept for its format.
#include <memory>

#include "CCPFileIO.h"
#include "KorvanerZelk.h"
#include "KorvanerZelkPrefs.h"
#include "OldMidiTemplate.h"
#include "PluginSpecific.h"
#include "VocabulaireFichier.h"
#include "jucePreferencesManagerImplementation.h"

namespace
{
// Opens the template root-relative; null when it cannot be opened.
CCPFileIO* OuvreModele(const PluginSpecific& noms, const char* mode)
{
    std::unique_ptr<CCPFileIO> fichier(CCPFileIO::GetFileIO(&noms));
    if (fichier == nullptr || fichier->Open(noms.controlMidiFile.c_str(), mode) != CCPFileIO::kOk)
        return nullptr;
    return fichier.release();
}
} // namespace

long CKorvaner::GetTypeParametre(char* name, long* index)
{
    const long trouve = VocabulaireFichier::IndexDeCleConnue(name);
    *index = -1;
    if (trouve >= 0 && VocabulaireFichier::Genre(trouve) == GenreCle::Cable)
    {
        *index = trouve;
        return VocabulaireFichier::EntreeCable(trouve);
    }
    // Only a learnable parameter can have had a controller.
    if (trouve >= 0 && trouve < kNbrParametresMidi)
        *index = trouve;
    return -1;
}

bool CKorvaner::GetNomParametre(int index, std::string& name)
{
    name = VocabulaireFichier::Cle(index);
    return VocabulaireFichier::Genre(index) != GenreCle::Cable;
}

int CKorvaner::ReadKorvaneControlMidi()
{
    controleursAnciens_.fill(-1);
    const PluginSpecific noms(kFolderName, {});
    OldMidiTemplate::Import(
        Preferences(), KorvanerZelkPrefs::kPrefConfigImported, [&noms] { return OuvreModele(noms, "r"); },
        ClientControle(), GetTypeParametre);
    return 0;
}

int CKorvaner::WriteKorvaneControlMidi()
{
    const PluginSpecific noms(kFolderName, {});
    std::unique_ptr<CCPFileIO> fichier(OuvreModele(noms, "w"));
    if (fichier == nullptr)
        return 1;
    return OldMidiTemplate::Write(fichier.get(), controleursAnciens_.data(), GetNomParametre);
}
