// Process markers and the folder repair of the preset tree.
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "PresetPaths.h"
#include "PresetTree.h"
#include "PresetTreeChangeScope.h"
#include "Quarantine.h"
#include "Renumerotation.h"

namespace
{
using Io = std::unique_ptr<CCPFileIO>;

// Opens the file in the given mode and closes it at once, so with "w" or "wb" it is left existing
// and empty. Only Open's status is returned; Close's result is dropped.
int CreateEmpty(const PluginSpecific* names, const std::string& path, const char* mode)
{
    Io io(CCPFileIO::GetFileIO(names));
    const int status = io->Open(path.c_str(), mode);
    io->Close();
    return status;
}

// The text is written only when the open succeeded. The status returned is Open's alone, so it
// does not reflect how the write went.
int CreateHolding(const PluginSpecific* names, const std::string& path, const std::string& text)
{
    Io io(CCPFileIO::GetFileIO(names));
    const int status = io->Open(path.c_str(), "wb");
    if (status == CCPFileIO::kOk)
        io->Write(text.data(), 1, int(text.size()));
    io->Close();
    return status;
}

// "P12" with prefix "P" gives 12; "Px", "P" and "P1a" are not numbered.
bool NumberOf(const char* name, const char* prefix, int& number)
{
    const size_t prefixLength = std::strlen(prefix);
    if (std::strncmp(name, prefix, prefixLength) != 0)
        return false;
    // A leading '-' is accepted in the first place only: "P-3" gives -3.
    const char* digits = name + prefixLength;
    if (*digits == '\0')
        return false;
    for (const char* c = digits; *c != '\0'; ++c)
        if (!std::isdigit(static_cast<unsigned char>(*c)) && !(c == digits && *c == '-'))
            return false;
    // A lone "-" passes the character loop, so it is refused here.
    if (std::strcmp(digits, "-") == 0)
        return false;
    // Leading zeros are kept by the name but not by the number: "P007" gives 7, the same number as
    // "P7".
    number = std::atoi(digits);
    return true;
}

// Compares the first five characters case-insensitively, so "patch1" and "Patch" match, while
// "pat" is too short.
bool StartsWithPatch(const std::string& name)
{
    if (name.size() < 5)
        return false;
    std::string head = name.substr(0, 5);
    std::transform(head.begin(), head.end(), head.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    return head == "PATCH";
}
} // namespace

// ---- markers ----

std::string PresetTree::MarkerPath(const std::string& prefix, int n) const
{
    // The marker name is the prefix followed by the number, with no separator: prefix "R" and 3
    // give "R3".
    return prefix + std::to_string(n);
}

// Counts the running markers, which are files in folderName whose names begin with runningPrefix.
// Files with other names are ignored.
int PresetTree::GetNbSessions()
{
    Io io(CCPFileIO::GetFileIO(&specific_));
    const int files = io->GetNbFiles(specific_.folderName.c_str());
    // A count of zero, or a negative (failing) one, means no sessions.
    if (files <= 0)
        return 0;
    std::unique_ptr<CCPFileIO::ListName[]> names(new CCPFileIO::ListName[size_t(files)]);
    // The listing can return fewer names than were counted if files vanish between the two calls,
    // so the loop runs over the smaller of the two.
    const int found = std::min(files, io->GetFileList(specific_.folderName.c_str(), files, names.get()));
    int count = 0;
    for (int i = 0; i < found; ++i)
        if (std::strncmp(names[i], specific_.runningPrefix.c_str(), specific_.runningPrefix.size()) == 0)
            ++count;
    return count;
}

// A session file, written by the last process to quit, is consumed here and the cached tree file
// is kept. Without it, the tree file is deleted when it exists or when rescanNeeded_ is set, and
// the tree file's open status is returned.
int PresetTree::CheckSessionFileLaunch()
{
    Io io(CCPFileIO::GetFileIO(&specific_));
    if (io->Open(specific_.sessionFileName.c_str(), "r") == CCPFileIO::kOk)
    {
        io->Close();
        io->Delete(specific_.sessionFileName.c_str());
        return kOk;
    }
    const int status = io->Open(specific_.treeFileName.c_str(), "r");
    if (status == CCPFileIO::kOk || rescanNeeded_)
    {
        io->Close();
        io->Delete(specific_.treeFileName.c_str());
        return status;
    }
    return kOk;
}

int PresetTree::CheckSessionFileQuit()
{
    // The last running process writes the session file, so the next launch finds it and keeps the
    // tree file.
    if (GetNbSessions() == 1)
        CreateEmpty(&specific_, specific_.sessionFileName, "wb");
    return kOk;
}

int PresetTree::FileSessionModified()
{
    // Other processes learn of the change through the generation of the
    // data root's lock file, raised before the folders change (a process
    // killed in the middle of it still tells the others to read them again)
    // and when the change ends.
    foldersChanged_ = true;
    // generationRaised_ is cleared only by the outermost ChangeScope's destructor, so the
    // generation rises once per operation. Outside a scope (no folderLock_), only foldersChanged_
    // records the change.
    if (folderLock_ && !generationRaised_)
    {
        seenGeneration_ = folderLock_->Advance();
        generationRaised_ = true;
    }
    const int count = GetNbSessions();
    if (count <= 1)
        return kOk;
    // Markers are made for numbers 1 through the session count, skipping this process's own
    // number.
    for (int n = 1; n <= count; ++n)
        if (n != processNumber_)
            CreateMSF(n);
    return kOk;
}

int PresetTree::UpdateSessionTree()
{
    ChangeScope scope(*this);
    // A marker left for this process is looked at only while more than one session runs. Either it
    // or a generation change since the last look triggers a reload.
    const bool marked = GetNbSessions() > 1 && IsMSFExisting(processNumber_);
    if (!scope.Stale() && !marked)
        return kOk;
    // reloading_ turns a nested call made during RecoverFromDisk into a no-op. After the reload,
    // this process's own marker is removed.
    if (reloading_)
        return kOk;
    reloading_ = true;
    RecoverFromDisk();
    RemoveMSF(processNumber_);
    reloading_ = false;
    return kOk;
}

bool PresetTree::IsMSFExisting(int n)
{
    Io io(CCPFileIO::GetFileIO(&specific_));
    // Existence is tested by opening the marker for reading.
    if (io->Open(MarkerPath(specific_.modifiedPrefix, n).c_str(), "r") != CCPFileIO::kOk)
        return false;
    io->Close();
    return true;
}

int PresetTree::CreateMSF(int n)
{
    return CreateEmpty(&specific_, MarkerPath(specific_.modifiedPrefix, n), "w");
}

int PresetTree::RemoveMSF(int n)
{
    Io io(CCPFileIO::GetFileIO(&specific_));
    return io->Delete(MarkerPath(specific_.modifiedPrefix, n).c_str());
}

int PresetTree::CreateSessionFile(int n)
{
    return CreateEmpty(&specific_, MarkerPath(specific_.runningPrefix, n), "w");
}

int PresetTree::RemoveSessionFile(int n)
{
    Io io(CCPFileIO::GetFileIO(&specific_));
    return io->Delete(MarkerPath(specific_.runningPrefix, n).c_str());
}

// ---- repair ----

int PresetTree::CountEntries(const std::string& folder, int& files, int& folders)
{
    Io io(CCPFileIO::GetFileIO(&specific_));
    // Both counts come straight from the file interface, and the method returns kOk whatever they
    // are.
    files = io->GetNbFiles(folder.c_str());
    folders = io->GetNbDir(folder.c_str());
    return kOk;
}

std::vector<PresetTree::Numbered> PresetTree::CollectNumbered(const std::string& folder, const char* prefix)
{
    // At most kListSize entries are looked at; the rest stay as they are.
    Io io(CCPFileIO::GetFileIO(&specific_));
    std::unique_ptr<CCPFileIO::ListName[]> names(new CCPFileIO::ListName[kListSize]);
    const int found = std::min(kListSize, io->GetDirList(folder.c_str(), kListSize, names.get()));
    std::vector<Numbered> numbered;
    for (int i = 0; i < found; ++i)
    {
        int number = 0;
        // Entries that carry no number are quarantined and force a rescan. Numbered ones are kept
        // in listing order, duplicates included: "P1" and "P01" both give number 1.
        if (NumberOf(names[i], prefix, number))
            numbered.push_back({number, names[i]});
        else
        {
            Quarantine::MoveAside(&specific_, PresetPaths::Join(&specific_, folder, names[i]));
            rescanNeeded_ = true;
        }
    }
    return numbered;
}

void PresetTree::RenumberFolders(const std::string& folder, const char* prefix, std::vector<Numbered> found)
{
    // The sort is stable, so equal numbers keep their listing order. For P0, P1, P01 the numbers
    // are 0, 1, 1, so P01 sits at place 2 and is moved there.
    std::stable_sort(found.begin(), found.end(), [](const Numbered& a, const Numbered& b) { return a.number < b.number; });
    std::vector<Renumerotation::Deplacement> moves;
    for (int k = 0; k < int(found.size()); ++k)
    {
        // A folder is renamed by its own name, so P01 (number 1) moves too.
        if (found[size_t(k)].number != k || found[size_t(k)].name != PresetPaths::Numbered(prefix, k))
            moves.push_back({found[size_t(k)].name, k});
    }
    // Gaps close the same way: P0, P2, P5 move P2 to 1 and P5 to 2. Only an actual move marks the
    // tree for rescan.
    Renumerotation::Applique(&specific_, folder, prefix, moves);
    if (!moves.empty())
        rescanNeeded_ = true;
}

// Only files are listed, never folders, and at most kListSize of them. A name survives when it
// matches an entry of keep exactly or, with keepPatches, begins with PATCH.
void PresetTree::QuarantineFilesExcept(const std::string& folder, const std::vector<std::string>& keep,
                                       bool keepPatches)
{
    Io io(CCPFileIO::GetFileIO(&specific_));
    std::unique_ptr<CCPFileIO::ListName[]> names(new CCPFileIO::ListName[kListSize]);
    const int found = std::min(kListSize, io->GetFileList(folder.c_str(), kListSize, names.get()));
    for (int i = 0; i < found; ++i)
    {
        const std::string name = names[i];
        if (std::find(keep.begin(), keep.end(), name) != keep.end() || (keepPatches && StartsWithPatch(name)))
            continue;
        Quarantine::MoveAside(&specific_, PresetPaths::Join(&specific_, folder, name));
    }
}

int PresetTree::CheckRootDir()
{
    ChangeScope scope(*this);
    // Repairs are refused unless the lock can tell others of the change.
    if (!scope.Writable())
        return FolderLock::kErrLock;
    const std::string save = specific_.saveFolder;
    {
        Io io(CCPFileIO::GetFileIO(&specific_));
        // Creates the save folder under the root.
        io->Mkdir("", save.c_str());
    }
    int files = 0;
    int folders = 0;
    CountEntries(save, files, folders);
    if (files > 0)
        QuarantineFilesExcept(save, {CCPFileIO::MIDICONTROL, CCPFileIO::PRESETMAPCACHE, CCPFileIO::PRESETMAPIMAGE},
                              false);
    int filesNow = 0;
    int foldersNow = 0;
    // Counted again, because quarantine may have moved every file. folders keeps the first count,
    // since only files were moved.
    CountEntries(save, filesNow, foldersNow);
    if (filesNow == 0)
        CreateEmpty(&specific_, PresetPaths::Join(&specific_, save, CCPFileIO::MIDICONTROL), "wb");
    // With no folder at all, bank 0 is created, and CollectNumbered then finds it.
    if (folders == 0)
    {
        Io io(CCPFileIO::GetFileIO(&specific_));
        io->Mkdir(save.c_str(), PresetPaths::Numbered(CCPFileIO::FICHIER_STRING, 0).c_str());
        rescanNeeded_ = true;
    }
    const std::vector<Numbered> banks = CollectNumbered(save, CCPFileIO::FICHIER_STRING);
    RenumberFolders(save, CCPFileIO::FICHIER_STRING, banks);
    // Only bank 0 is descended into. If every folder was quarantined as unnumbered, no bank is
    // checked.
    if (!banks.empty() || folders == 0)
        CheckBankDir(0);
    // Other processes rescan what the repair moved.
    foldersChanged_ = foldersChanged_ || rescanNeeded_;
    return kOk;
}

void PresetTree::RelitDossiers()
{
    // Rereads under the scope, so the lock is held and the generation is recorded.
    ChangeScope scope(*this);
    RecoverFromDisk();
}

int PresetTree::CheckBankDir(int bank)
{
    const std::string folder = getBankPath(bank);
    int files = 0;
    int folders = 0;
    CountEntries(folder, files, folders);
    // PRESET_NAME is kept, so filesNow is 0 only when the bank's name file is missing. The default
    // bank text is then written.
    if (files > 0)
        QuarantineFilesExcept(folder, {CCPFileIO::PRESET_NAME}, false);
    int filesNow = 0;
    int foldersNow = 0;
    CountEntries(folder, filesNow, foldersNow);
    if (filesNow == 0)
    {
        CreateHolding(&specific_, PresetPaths::Join(&specific_, folder, CCPFileIO::PRESET_NAME), kDefaultBankText);
        rescanNeeded_ = true;
    }
    if (folders == 0)
    {
        Io io(CCPFileIO::GetFileIO(&specific_));
        io->Mkdir(folder.c_str(), PresetPaths::Numbered(CCPFileIO::BANQUE_STRING, 0).c_str());
        rescanNeeded_ = true;
    }
    const std::vector<Numbered> subBanks = CollectNumbered(folder, CCPFileIO::BANQUE_STRING);
    RenumberFolders(folder, CCPFileIO::BANQUE_STRING, subBanks);
    // As with the banks, only sub-bank 0 is checked in turn.
    if (!subBanks.empty() || folders == 0)
        CheckSubBankDir(bank, 0);
    return kOk;
}

int PresetTree::CheckSubBankDir(int bank, int subBank)
{
    const std::string folder = PresetPaths::SubBankFolder(&specific_, getBankPath(bank), subBank);
    int files = 0;
    int folders = 0;
    CountEntries(folder, files, folders);
    // The same repair one level down: the sub-bank keeps only BANQUE_NAME, and only preset 0 is
    // checked.
    if (files > 0)
        QuarantineFilesExcept(folder, {CCPFileIO::BANQUE_NAME}, false);
    int filesNow = 0;
    int foldersNow = 0;
    CountEntries(folder, filesNow, foldersNow);
    if (filesNow == 0)
    {
        CreateHolding(&specific_, PresetPaths::Join(&specific_, folder, CCPFileIO::BANQUE_NAME),
                      kDefaultSubBankText);
        rescanNeeded_ = true;
    }
    if (folders == 0)
    {
        Io io(CCPFileIO::GetFileIO(&specific_));
        io->Mkdir(folder.c_str(), PresetPaths::Numbered(CCPFileIO::INSTRUMENT_STRING, 0).c_str());
        rescanNeeded_ = true;
    }
    const std::vector<Numbered> presets = CollectNumbered(folder, CCPFileIO::INSTRUMENT_STRING);
    RenumberFolders(folder, CCPFileIO::INSTRUMENT_STRING, presets);
    if (!presets.empty() || folders == 0)
        CheckPresetDir(bank, subBank, 0);
    return kOk;
}

int PresetTree::CheckPresetDir(int bank, int subBank, int preset)
{
    const std::string folder = PresetPaths::PresetFolder(&specific_, getBankPath(bank), subBank, preset);
    Io io(CCPFileIO::GetFileIO(&specific_));
    std::unique_ptr<CCPFileIO::ListName[]> names(new CCPFileIO::ListName[kListSize]);
    const int found = std::min(kListSize, io->GetDirList(folder.c_str(), kListSize, names.get()));
    // A preset folder holds no folders: every sub-folder listed is quarantined.
    for (int i = 0; i < found; ++i)
        Quarantine::MoveAside(&specific_, PresetPaths::Join(&specific_, folder, names[i]));
    QuarantineFilesExcept(folder, {CCPFileIO::INSTRUMENT_NAME, CCPFileIO::PARAMETERS_NAME}, true);
    // With at most one file left, at least one of the two standard files is missing, and each
    // missing one is created. For example, a lone parameters file gets a default name file beside
    // it.
    if (io->GetNbFiles(folder.c_str()) <= 1)
    {
        const std::string nameFile = PresetPaths::Join(&specific_, folder, CCPFileIO::INSTRUMENT_NAME);
        const std::string parameters = PresetPaths::Join(&specific_, folder, CCPFileIO::PARAMETERS_NAME);
        if (!io->FileExists(nameFile.c_str()))
            CreateHolding(&specific_, nameFile, kDefaultPresetText);
        if (!io->FileExists(parameters.c_str()))
            CreateEmpty(&specific_, parameters, "wb");
        rescanNeeded_ = true;
    }
    return kOk;
}
