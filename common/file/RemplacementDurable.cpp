#include "RemplacementDurable.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// The usual permissions of a user's data file (mkstemp makes it private).
constexpr mode_t kModeFichier = 0644;
} // namespace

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

bool RemplacementDurable::EcritTout(int descripteur, const void* octets, std::size_t taille)
{
    const auto* debut = static_cast<const unsigned char*>(octets);
    std::size_t fait = 0;
    while (fait < taille)
    {
        const ssize_t ecrit = ::write(descripteur, debut + fait, taille - fait);
        if (ecrit < 0 && errno == EINTR)
            continue;
        // A short count is followed by one more try, which tells the error.
        if (ecrit <= 0)
            return false;
        fait += std::size_t(ecrit);
    }
    struct stat etat = {};
    return ::fstat(descripteur, &etat) == 0 && etat.st_size == off_t(taille);
}

bool RemplacementDurable::Ecrit(const std::string& cible, const void* octets, std::size_t taille)
{
    std::string temporaire = cible + kQueueTemporaire;
    const int descripteur = ::mkstemp(temporaire.data());
    if (descripteur < 0)
        return false;
    bool bon = ::fchmod(descripteur, kModeFichier) == 0;
    bon = bon && EcritTout(descripteur, octets, taille);
    bon = ::close(descripteur) == 0 && bon;
    bon = bon && Remplace(temporaire, cible);
    if (!bon)
        ::unlink(temporaire.c_str());
    return bon;
}
