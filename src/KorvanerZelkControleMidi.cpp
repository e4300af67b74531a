// The old MIDI template of CKorvaner: imported once into a control-map
// configuration, and the writer kept for its format.
#include <memory>

#include "CCPFileIO.h"
#include "KorvanerZelk.h"
#include "KorvanerZelkPrefs.h"
#include "OldMidiTemplate.h"
#include "VocabulaireFichier.h"
#include "jucePreferencesManagerImplementation.h"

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
    OldMidiTemplate::Import(
        Preferences(), KorvanerZelkPrefs::kPrefConfigImported, [this] { return OuvrirFichierControlMidiLecture(); },
        ClientControle(), GetTypeParametre);
    return 0;
}

int CKorvaner::WriteKorvaneControlMidi()
{
    std::unique_ptr<CCPFileIO> fichier(OuvrirFichierControlMidiEcriture());
    if (fichier == nullptr)
        return 1;
    return OldMidiTemplate::Write(fichier.get(), controleursAnciens_.data(), GetNomParametre);
}
