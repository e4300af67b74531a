#include "RemplacementDurable.h"

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

bool RemplacementDurable::Synchronise(const std::string& chemin, int drapeaux)
{
    const int descripteur = ::open(chemin.c_str(), O_RDONLY | O_CLOEXEC | drapeaux);
    if (descripteur < 0)
        return false;
    const bool fait = ::fsync(descripteur) == 0;
    ::close(descripteur);
    return fait;
}

std::string RemplacementDurable::Dossier(const std::string& chemin)
{
    const std::size_t barre = chemin.rfind('/');
    if (barre == std::string::npos)
        return ".";
    return barre == 0 ? "/" : chemin.substr(0, barre);
}

bool RemplacementDurable::Remplace(const std::string& temporaire, const std::string& cible)
{
    if (!Synchronise(temporaire, 0))
        return false;
    if (std::rename(temporaire.c_str(), cible.c_str()) != 0)
        return false;
    // The file is in place whatever this answers; a file system that cannot
    // sync a folder keeps the rename as well as it can.
    Synchronise(Dossier(cible), O_DIRECTORY);
    return true;
}
