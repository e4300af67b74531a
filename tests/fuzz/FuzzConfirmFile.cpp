// The ".confirm" file left next to a finished download: whatever it holds,
// the installer either takes the download as complete (the size it records
// is the file's) or as paused, resuming at the file's end with the confirm
// file gone; it never stops the updater.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "FuzzParts.h"
#include "Installer.h"

namespace
{
namespace fs = std::filesystem;
using namespace Tobrisk::UpdateManager;

// The download's bytes; the seeds record their size.
constexpr const char* kTelechargement = "0123456789ab";
constexpr const char* kInstallee = "2.0.0";
constexpr const char* kDerniere = "2.1.0";

struct Dossier
{
    fs::path fichier;

    Dossier()
    {
        std::string modele = (fs::temp_directory_path() / "korvane-fuzz-confirm-XXXXXX").string();
        FuzzParts::Check(::mkdtemp(modele.data()) != nullptr, "a temporary folder");
        fichier = fs::path(modele) / "Korvane2.tar.gz";
        FuzzParts::WriteFile(fichier.string(), kTelechargement);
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
    Dossier& dossier = LeDossier();
    Installer installeur;
    installeur.SetURLAndFile("http://h/Korvane2.tar.gz", dossier.fichier);
    installeur.SetStatus(kStatusUpdateNeeded);
    FuzzParts::WriteFile(installeur.GetConfirmFile().string(), std::string(reinterpret_cast<const char*>(data), size));
    installeur.ComputeStatus(kInstallee, kDerniere);
    const UpdateStatus statut = installeur.GetStatus();
    const bool confirme = fs::exists(installeur.GetConfirmFile());
    if (statut == kStatusDownloadPaused)
    {
        FuzzParts::Check(!confirme, "a confirm file that does not match is removed");
        FuzzParts::Check(installeur.GetStartingPosition() == fs::file_size(dossier.fichier),
                         "a paused download resumes at the file's end");
    }
    else
    {
        FuzzParts::Check(statut == kStatusInstallerAvailable, "the download is either complete or paused");
        FuzzParts::Check(confirme, "a complete download keeps its confirm file");
    }
    return 0;
}
