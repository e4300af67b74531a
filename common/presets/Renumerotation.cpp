/*
 * Renames numbered folders under a journal so that a killed renumbering can later be finished or
 * undone. Applique writes a first-pass journal, moves each folder from its old name to its bare
 * number, rewrites the journal as the second pass, then moves each bare number on to prefix plus
 * number and deletes the journal. On any failure, Reprend has Lit check the journal and Acheve
 * undo a first pass or finish a second. Recovery only moves folders whose bare number is still
 * present, so it fits a journal left at any point of either pass.
 */
#include "Renumerotation.h"

#include <algorithm>
#include <memory>
#include <sys/stat.h>

#include "CCPFileIO.h"
#include "PluginSpecific.h"
#include "PresetPaths.h"
#include "Quarantine.h"

namespace
{
using Io = std::unique_ptr<CCPFileIO>;

// Phase numbers written as the journal's first line; Lit rejects any other value.
constexpr int kPremierePasse = 1; // folders going to their bare numbers
constexpr int kSecondePasse = 2;  // bare numbers going to their prefixed names
// Upper bound on the move count read back (1 << 16 is 65536), so a damaged count cannot make Lit
// read on without limit.
constexpr int kMaxDeplacements = 1 << 16;

// In-memory form of the journal; Ecrit writes and Lit reads its fields in this order.
struct Journal
{
    int phase = 0;
    std::string folder;
    std::string prefix;
    std::vector<Renumerotation::Deplacement> moves;
};

// Example: phase 1, folder "Banks", prefix "P" and one move P3 to 0 give the text
// "1\nBanks\nP\n1\nP3 0\n". The open's failure is returned, otherwise whatever Close reports.
int Ecrit(const PluginSpecific* names, const Journal& journal)
{
    std::string text = std::to_string(journal.phase) + "\n" + journal.folder + "\n" + journal.prefix + "\n"
                       + std::to_string(journal.moves.size()) + "\n";
    // One "from to" line per move, in the order Passe applies them.
    for (const auto& move : journal.moves)
        text += move.depuis + " " + std::to_string(move.vers) + "\n";
    Io io(CCPFileIO::GetFileIO(names));
    int status = io->Open(Renumerotation::kJournal, "wb");
    if (status != CCPFileIO::kOk)
    {
        // Closed even after a failed open; the open's status, not Close's, is returned.
        io->Close();
        return status;
    }
    io->Write(text.data(), 1, int(text.size()));
    return io->Close();
}

// Any scan failure gives an empty word, which Lit takes as a broken journal.
std::string Mot(CCPFileIO& io)
{
    char text[CCPFileIO::kListNameSize] = {};
    if (io.ScanString(text, sizeof text) != CCPFileIO::kOk)
        return std::string();
    return text;
}

// Exactly one path element: empty, ".", ".." and anything holding '/' are refused, so no entry can
// climb out of its folder or reach below it.
bool EstNomSimple(const std::string& name)
{
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

// Only the library's own folders are ever renamed: the save folder or a
// folder under it, reached without "..", entries of plain names, prefixes
// of the library.
bool DansLaBibliotheque(const PluginSpecific* names, const Journal& journal)
{
    const std::string& save = names->saveFolder;
    const std::string& folder = journal.folder;
    // The separator is part of the test, so a folder "Saves2" does not pass as lying under
    // "Saves".
    if (folder != save && folder.rfind(save + names->separator, 0) != 0)
        return false;
    // Each separator-delimited element is checked. With start <= size, a trailing separator yields
    // an empty last element, which is refused.
    for (size_t start = 0; start <= folder.size();)
    {
        const size_t end = std::min(folder.find(names->separator, start), folder.size());
        if (!EstNomSimple(folder.substr(start, end - start)))
            return false;
        start = end + names->separator.size();
    }
    // Only the file layer's three prefixes are accepted.
    const bool prefixe = journal.prefix == CCPFileIO::FICHIER_STRING || journal.prefix == CCPFileIO::BANQUE_STRING
                         || journal.prefix == CCPFileIO::INSTRUMENT_STRING;
    // Old names must be single elements; new names are built from the prefix and a number.
    return prefixe && std::all_of(journal.moves.begin(), journal.moves.end(),
                                  [](const Renumerotation::Deplacement& m) { return EstNomSimple(m.depuis); });
}

// False for a journal that does not read whole or names anything outside
// the library: nothing is moved by it.
bool Lit(const PluginSpecific* names, Journal& journal)
{
    Io io(CCPFileIO::GetFileIO(names));
    // No journal, or one that cannot be opened, reads as invalid.
    if (io->Open(Renumerotation::kJournal, "rb") != CCPFileIO::kOk)
        return false;
    // Starts at -1, so a failed ScanInt leaves it out of range.
    int count = -1;
    bool whole = io->ScanInt(&journal.phase) == CCPFileIO::kOk;
    journal.folder = Mot(*io);
    journal.prefix = Mot(*io);
    whole = whole && !journal.folder.empty() && !journal.prefix.empty() && io->ScanInt(&count) == CCPFileIO::kOk
            && count >= 0 && count <= kMaxDeplacements;
    // Reading stops at the first bad move, and whole stays false.
    for (int i = 0; whole && i < count; ++i)
    {
        Renumerotation::Deplacement move;
        move.depuis = Mot(*io);
        whole = !move.depuis.empty() && io->ScanInt(&move.vers) == CCPFileIO::kOk && move.vers >= 0;
        journal.moves.push_back(move);
    }
    io->Close();
    return whole && (journal.phase == kPremierePasse || journal.phase == kSecondePasse)
           && DansLaBibliotheque(names, journal);
}

bool EstFichierOrdinaire(const PluginSpecific* names, const std::string& relative)
{
    struct stat etat = {};
    // lstat, so a symbolic link at that name is never taken for a file and never moved aside here.
    return ::lstat(PresetPaths::Absolute(names, relative).c_str(), &etat) == 0 && S_ISREG(etat.st_mode);
}

// One folder to its new name. A file of the user's standing under that name
// (the scan lists folders only) is kept in the quarantine, as the scan keeps
// other strays, rather than replaced.
int Deplace(const PluginSpecific* names, CCPFileIO& io, const std::string& folder, const std::string& from,
            const std::string& to)
{
    // The rename is tried as is first. Only when it fails and a regular file holds the target is
    // that file quarantined and the rename tried once more. Any other failure is returned
    // unchanged.
    int status = io.Rename(folder.c_str(), from.c_str(), to.c_str());
    const std::string inTheWay = PresetPaths::Join(names, folder, to);
    if (status == CCPFileIO::kOk || !EstFichierOrdinaire(names, inTheWay))
        return status;
    status = Quarantine::MoveAside(names, inTheWay);
    if (status == CCPFileIO::kOk)
        status = io.Rename(folder.c_str(), from.c_str(), to.c_str());
    return status;
}

// Each move whose bare number is still there goes back to its old name
// (first pass) or on to its new one (second pass).
void Acheve(const PluginSpecific* names, const Journal& journal)
{
    Io io(CCPFileIO::GetFileIO(names));
    const char* folder = journal.folder.c_str();
    for (const auto& move : journal.moves)
    {
        const std::string bare = std::to_string(move.vers);
        // A first pass goes back to the old name; a second goes on to prefix plus number.
        const std::string target = journal.phase == kPremierePasse
                                       ? move.depuis
                                       : PresetPaths::Numbered(journal.prefix.c_str(), move.vers);
        // Example: a first pass killed after P3 became "0" sends "0" back to P3. A move not yet
        // made has no bare folder and is skipped, as is one whose target already exists.
        if (io->FolderExists(folder, bare.c_str()) && !io->FolderExists(folder, target.c_str()))
            Deplace(names, *io, journal.folder, bare, target);
    }
}

void Efface(const PluginSpecific* names)
{
    Io io(CCPFileIO::GetFileIO(names));
    io->Delete(Renumerotation::kJournal);
}

// Stops at the first failed move and leaves the rest to Reprend.
int Passe(const PluginSpecific* names, const Journal& journal)
{
    Io io(CCPFileIO::GetFileIO(names));
    for (const auto& move : journal.moves)
    {
        const std::string bare = std::to_string(move.vers);
        const int status =
            journal.phase == kPremierePasse
                ? Deplace(names, *io, journal.folder, move.depuis, bare)
                : Deplace(names, *io, journal.folder, bare, PresetPaths::Numbered(journal.prefix.c_str(), move.vers));
        if (status != CCPFileIO::kOk)
            return status;
    }
    return CCPFileIO::kOk;
}
} // namespace

int Renumerotation::Applique(const PluginSpecific* names, const std::string& folder, const char* prefix,
                             const std::vector<Deplacement>& moves)
{
    // No moves, no journal.
    if (moves.empty())
        return CCPFileIO::kOk;
    // The journal is on disk before the first rename, so any later kill leaves it describing the
    // state.
    Journal journal{kPremierePasse, folder, prefix, moves};
    int status = Ecrit(names, journal);
    if (status != CCPFileIO::kOk)
        return status;
    status = Passe(names, journal);
    if (status == CCPFileIO::kOk)
    {
        // Only once every folder holds its bare number does the phase become 2 on disk; from then
        // on recovery finishes instead of undoing.
        journal.phase = kSecondePasse;
        status = Ecrit(names, journal);
    }
    if (status == CCPFileIO::kOk)
        status = Passe(names, journal);
    // Whatever failed, the journal puts the folders back in one piece.
    if (status != CCPFileIO::kOk)
        Reprend(names);
    else
        Efface(names);
    return status;
}

int Renumerotation::RenumeroteListe(const PluginSpecific* names, const std::string& folder, const char* prefix,
                                     const std::vector<int>& anciens)
{
    // Example: anciens {2, 0, 1} with prefix P gives P2 to 0, P0 to 1 and P1 to 2. An item already
    // at its index is left out, so an unchanged list writes no journal.
    std::vector<Deplacement> moves;
    for (int i = 0; i < int(anciens.size()); ++i)
        if (anciens[size_t(i)] != i)
            moves.push_back({PresetPaths::Numbered(prefix, anciens[size_t(i)]), i});
    return Applique(names, folder, prefix, moves);
}

bool Renumerotation::Reprend(const PluginSpecific* names)
{
    {
        // The IO object goes when this block ends, before Lit opens its own.
        Io io(CCPFileIO::GetFileIO(names));
        if (!io->FileExists(kJournal))
            return false;
    }
    Journal journal;
    if (Lit(names, journal))
        Acheve(names, journal);
    // Deleted whether or not Lit accepted it; a rejected journal moves nothing.
    Efface(names);
    return true;
}
