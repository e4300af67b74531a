#include "RangementDossiers.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "CCPFileIO.h"
#include "IAutoloaderSupport.h"
#include "PluginSpecific.h"
#include "PresetPaths.h"
#include "PresetTree.h"
#include "Quarantine.h"
#include "Renumerotation.h"

namespace fs = std::filesystem;

namespace
{
// Length of the random tail mkstemp gives a temporary sibling.
constexpr size_t kQueueTemporaire = 6;

bool CommencePar(const std::string& name, const char* head)
{
    return name.rfind(head, 0) == 0;
}

// "Parametres.Ab12Cd": a name ending as `stem` says, a dot and six letters
// or digits.
bool EstTemporaire(const std::string& name, const std::string& stem)
{
    if (name.size() < kQueueTemporaire + 2 || name[name.size() - kQueueTemporaire - 1] != '.')
        return false;
    const std::string before = name.substr(0, name.size() - kQueueTemporaire - 1);
    if (before.size() < stem.size() || before.compare(before.size() - stem.size(), stem.size(), stem) != 0)
        return false;
    return std::all_of(name.end() - long(kQueueTemporaire), name.end(),
                       [](unsigned char c) { return std::isalnum(c) != 0; });
}

bool AssezVieux(const fs::path& path)
{
    std::error_code error;
    const auto written = fs::last_write_time(path, error);
    if (error)
        return false;
    return fs::file_time_type::clock::now() - written > std::chrono::seconds(RangementDossiers::kAgeMinimalTemporaireS);
}

// "P12" with prefix "P" gives 12, written as the library writes it.
bool Numero(const std::string& name, const char* prefix, int& number)
{
    if (!CommencePar(name, prefix))
        return false;
    const std::string digits = name.substr(std::char_traits<char>::length(prefix));
    if (digits.empty() || digits.size() > 9
        || !std::all_of(digits.begin(), digits.end(), [](unsigned char c) { return std::isdigit(c) != 0; }))
        return false;
    number = std::stoi(digits);
    return PresetPaths::Numbered(prefix, number) == name;
}

class Rangement
{
public:
    explicit Rangement(const PluginSpecific* names) : names_(names) {}

    // One folder of the library; prefix of its numbered sub-folders, or
    // nullptr for a preset folder; what the name of a temporary sibling
    // must end with before its tail (in the autoload folder, the bank files'
    // extension: other files there are the user's). Returns the numbered
    // sub-folders in order.
    std::vector<std::string> Dossier(const std::string& relative, const char* prefix,
                                     const std::string& stem = std::string())
    {
        struct Numerote
        {
            int number;
            std::string name;
        };
        std::vector<Numerote> numbered;
        std::error_code error;
        std::vector<fs::directory_entry> entries;
        for (fs::directory_iterator it(PresetPaths::Absolute(names_, relative), error), end; !error && it != end;
             it.increment(error))
            entries.push_back(*it);
        for (const fs::directory_entry& entry : entries)
        {
            const std::string name = entry.path().filename().string();
            const std::string child = PresetPaths::Join(names_, relative, name);
            int number = 0;
            if (entry.is_symlink(error))
                Ecarte(child, entry.path());
            else if (CommencePar(name, PresetPaths::kDeletePrefix))
                Efface(entry.path());
            else if (CommencePar(name, PresetPaths::kImportPrefix))
                Ecarte(child, entry.path());
            else if (entry.is_regular_file(error) && EstTemporaire(name, stem) && AssezVieux(entry.path()))
                Ecarte(child, entry.path());
            else if (prefix != nullptr && entry.is_directory(error) && Numero(name, prefix, number))
                numbered.push_back({number, name});
        }
        std::sort(numbered.begin(), numbered.end(), [](const Numerote& a, const Numerote& b) {
            return a.number < b.number;
        });
        std::vector<Renumerotation::Deplacement> moves;
        for (int k = 0; k < int(numbered.size()); ++k)
            if (numbered[size_t(k)].number != k)
                moves.push_back({numbered[size_t(k)].name, k});
        if (!moves.empty() && Renumerotation::Applique(names_, relative, prefix, moves) == CCPFileIO::kOk)
            changed_ = true;
        std::vector<std::string> children;
        for (int k = 0; k < int(numbered.size()); ++k)
            children.push_back(PresetPaths::Join(names_, relative, PresetPaths::Numbered(prefix, k)));
        return children;
    }

    // A bank folder that lost its name file hides itself and every bank
    // behind it from the scan, and its number would be taken for a new bank:
    // it gets the name the folder repair gives. An empty one (a creation
    // killed before its name file) is left for the next creation to take.
    void NommeBanque(const std::string& bank)
    {
        const std::string nameFile = PresetPaths::Join(names_, bank, CCPFileIO::PRESET_NAME);
        std::error_code error;
        if (fs::exists(PresetPaths::Absolute(names_, nameFile), error)
            || fs::is_empty(PresetPaths::Absolute(names_, bank), error) || error)
            return;
        std::unique_ptr<CCPFileIO> io(CCPFileIO::GetFileIO(names_));
        if (io->Open(nameFile.c_str(), "w") != CCPFileIO::kOk)
        {
            io->Close();
            return;
        }
        const std::string text = PresetTree::kDefaultBankText;
        io->Write(text.data(), 1, int(text.size()));
        if (io->Close() == CCPFileIO::kOk)
            changed_ = true;
    }

    bool Changed() const { return changed_; }

private:
    void Ecarte(const std::string& relative, const fs::path& path)
    {
        Quarantine::MoveAside(names_, relative);
        // A link whose target is gone cannot be moved by name: it holds no
        // data either.
        std::error_code error;
        if (fs::is_symlink(fs::symlink_status(path, error)))
            fs::remove(path, error);
        changed_ = true;
    }

    void Efface(const fs::path& path)
    {
        std::error_code error;
        fs::remove_all(path, error);
        changed_ = true;
    }

    const PluginSpecific* names_;
    bool changed_ = false;
};
} // namespace

bool RangementDossiers::Range(const PluginSpecific* names)
{
    Rangement rangement(names);
    rangement.Dossier(IAutoloaderSupport::kAutoloadFolder, nullptr, names->exportExt);
    for (const std::string& bank : rangement.Dossier(names->saveFolder, CCPFileIO::FICHIER_STRING))
    {
        rangement.NommeBanque(bank);
        for (const std::string& subBank : rangement.Dossier(bank, CCPFileIO::BANQUE_STRING))
            for (const std::string& preset : rangement.Dossier(subBank, CCPFileIO::INSTRUMENT_STRING))
                rangement.Dossier(preset, nullptr);
    }
    return rangement.Changed();
}
