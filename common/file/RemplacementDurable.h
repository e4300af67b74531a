#pragma once
#include <cstddef>
#include <string>

// Publishes a fully written temporary sibling under its target's name so that
// neither a crash nor a power loss can leave an empty or half-written file:
// the sibling's bytes reach the disk before the rename (a rename can reach the
// disk before the data it names), and the folder's new entry after it.
class RemplacementDurable
{
public:
    // mkstemp's random tail of a temporary sibling ("Parametres.Ab12Cd").
    static constexpr const char* kQueueTemporaire = ".XXXXXX";
    static constexpr std::size_t kLongueurAleatoire = 6;

    // True when the sibling now stands under the target's name. On failure
    // the sibling is left where it is, for the caller to remove.
    static bool Remplace(const std::string& temporaire, const std::string& cible);

    // Writes the bytes into a new temporary sibling of the target and
    // publishes it as Remplace does. Every write, and the size on disk, is
    // checked first: a short write (a full disk, a file size limit) leaves
    // the target as it was and no sibling behind. True when the target now
    // holds exactly these bytes.
    static bool Ecrit(const std::string& cible, const void* octets, std::size_t taille);

private:
    // fsync of a file or folder through a descriptor of its own.
    static bool Synchronise(const std::string& chemin, int drapeaux);
    static std::string Dossier(const std::string& chemin);
    static bool EcritTout(int descripteur, const void* octets, std::size_t taille);
};
