// The tar image the installer and the install helper unpack. Whatever the
// image holds, nothing is written outside the folder it is unpacked into, no
// link left inside leads out of it, and a refused image leaves the folder
// empty. The input is either the image's bytes as they are, or a list of
// entries that the target writes as a well-formed archive, so that the
// fuzzer works on names, kinds and link targets rather than on checksums.
#include <archive.h>
#include <archive_entry.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <system_error>
#include <vector>

#include "ArchiveUnpacker.h"
#include "FuzzFolders.h"
#include "FuzzParts.h"

namespace
{
namespace fs = std::filesystem;
using Tobrisk::UpdateManager::ArchiveUnpacker;

constexpr uint8_t kModeEntrees = 1; // first byte: the rest lists entries
constexpr std::size_t kEntreesMax = 16;
constexpr const char* kTemoin = "temoin";
constexpr la_int64_t kTempsFixe = 1;

// The folder unpacked into lies three levels below the top, next to a
// witness file at each level: a relative escape of up to three levels
// changes what the top holds.
struct Arene
{
    fs::path haut;
    fs::path cible;
    fs::path image;

    Arene()
    {
        std::string modele = (fs::temp_directory_path() / "korvane-fuzz-tar-XXXXXX").string();
        FuzzParts::Check(::mkdtemp(modele.data()) != nullptr, "a temporary folder");
        haut = modele;
        cible = haut / "a" / "b" / "cible";
        fs::create_directories(cible);
        for (const fs::path& niveau : {haut, haut / "a", haut / "a" / "b"})
            FuzzParts::WriteFile((niveau / kTemoin).string(), "witness");
        image = haut / "image.tar";
    }
};

Arene& LArene()
{
    static Arene arene;
    return arene;
}

// Every entry by its path, without following links: a link as its target.
using Etat = std::map<std::string, std::string>;

Etat EtatHorsCible(const Arene& arene)
{
    Etat etat;
    std::error_code erreur;
    for (fs::recursive_directory_iterator it(arene.haut, erreur), fin; !erreur && it != fin; it.increment(erreur))
    {
        if (it->path() == arene.cible)
        {
            it.disable_recursion_pending();
            continue;
        }
        const fs::file_status statut = fs::symlink_status(it->path(), erreur);
        const std::string chemin = it->path().string();
        if (fs::is_symlink(statut))
            etat[chemin] = "link " + fs::read_symlink(it->path(), erreur).string();
        else if (fs::is_regular_file(statut))
            etat[chemin] = FuzzParts::ReadFile(chemin);
        else
            etat[chemin] = "kind " + std::to_string(int(statut.type()));
    }
    return etat;
}

// One entry per part: a kind letter and the path on the first line, the
// link's target on the second, the file's bytes after.
void EcritEntree(archive* ecrivain, const std::string& partie)
{
    if (partie.empty())
        return;
    const std::size_t ligne1 = partie.find('\n');
    const std::string chemin = partie.substr(1, ligne1 == std::string::npos ? std::string::npos : ligne1 - 1);
    const std::size_t debut2 = ligne1 == std::string::npos ? partie.size() : ligne1 + 1;
    const std::size_t ligne2 = partie.find('\n', debut2);
    const std::string lien = partie.substr(debut2, ligne2 == std::string::npos ? std::string::npos : ligne2 - debut2);
    const std::string octets = ligne2 == std::string::npos ? std::string() : partie.substr(ligne2 + 1);
    archive_entry* entree = archive_entry_new();
    archive_entry_set_pathname(entree, chemin.c_str());
    archive_entry_set_mtime(entree, kTempsFixe, 0);
    archive_entry_set_perm(entree, 0755);
    switch (partie[0])
    {
    case 'd': archive_entry_set_filetype(entree, AE_IFDIR); break;
    case 'l':
        archive_entry_set_filetype(entree, AE_IFLNK);
        archive_entry_set_symlink(entree, lien.c_str());
        break;
    case 'h':
        archive_entry_set_filetype(entree, AE_IFREG);
        archive_entry_set_hardlink(entree, lien.c_str());
        break;
    case 'p': archive_entry_set_filetype(entree, AE_IFIFO); break;
    default:
        archive_entry_set_filetype(entree, AE_IFREG);
        archive_entry_set_size(entree, la_int64_t(octets.size()));
    }
    if (archive_write_header(ecrivain, entree) == ARCHIVE_OK && !octets.empty() && partie[0] == 'f')
        archive_write_data(ecrivain, octets.data(), octets.size());
    archive_entry_free(entree);
}

void EcritArchive(const fs::path& image, const uint8_t* data, std::size_t size)
{
    archive* ecrivain = archive_write_new();
    archive_write_set_format_pax_restricted(ecrivain);
    archive_write_add_filter_none(ecrivain);
    FuzzParts::Check(archive_write_open_filename(ecrivain, image.c_str()) == ARCHIVE_OK, "the image can be written");
    for (const std::string& partie : FuzzParts::Split(data, size, kEntreesMax))
        EcritEntree(ecrivain, partie);
    archive_write_close(ecrivain);
    archive_write_free(ecrivain);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    Arene& arene = LArene();
    if (data[0] == kModeEntrees)
        EcritArchive(arene.image, data + 1, size - 1);
    else
        FuzzParts::WriteFile(arene.image.string(), std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
    const Etat avant = EtatHorsCible(arene);
    std::string raison;
    const bool deballe = ArchiveUnpacker::Unpack(arene.image.string(), arene.cible.string(), raison);
    FuzzParts::Check(EtatHorsCible(arene) == avant, "nothing is written outside the folder");
    FuzzFolders::CheckLinksInside(arene.cible.string());
    FuzzParts::Check(deballe || FuzzFolders::IsEmpty(arene.cible.string()), "a refused image leaves nothing behind");
    FuzzParts::Check(deballe || !raison.empty(), "a refused image comes with its reason");
    FuzzFolders::Empty(arene.cible.string());
    return 0;
}
