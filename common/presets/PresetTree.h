#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "CBank.h"
#include "CChunk.h"
#include "CCPFileIO.h"
#include "PluginSpecific.h"
#include "PresetTreeListener.h"

class FolderLock;

// The process's picture of the numbered preset folders under the save folder:
// the real banks in order, then the virtual "All" bank, which merges the
// sub-banks of equal name of every bank and lists the real preset objects
// with their origin indices. Every change is made in memory and on disk in
// one step and told to the listeners.
//
// Threads: the editor changes the tree, the host thread and (on a MIDI
// program change) the audio thread read it. Every operation takes the tree's
// mutex; the audio thread must not wait, so it takes TryLock and retries at
// its next block when the tree is busy. Processes sharing the data root take
// an advisory file lock around every change of the folders; a tree that finds
// the folders changed by another process rebuilds itself from them and
// refuses the change it was asked for (its indices were stale).
//
// The folder layout, name files, repair and markers, and the tree cache
// "kptt.dat", are operations of this class too (PresetTreeFolders.cpp,
// PresetTreeCache.cpp).
class PresetTree
{
public:
    static constexpr const char* kAllName = "All";
    static constexpr const char* kErrorName = "Error";
    static constexpr const char* kFactoryWord = "FACTORY";
    static constexpr const char* kUserWord = "USER";
    static constexpr const char* kRecordBankCount = "NBBK";
    static constexpr const char* kRecordType = "TYPE";
    static constexpr const char* kDefaultBankText = "Default_Bank";
    static constexpr const char* kDefaultSubBankText = "Default_SubBank";
    static constexpr const char* kDefaultPresetText = "Default_Preset";
    static constexpr int kListSize = 1024; // names a repair listing looks at per folder

    static constexpr int kOk = 0;
    static constexpr int kErrBad = -1;
    static constexpr int kErrCount = -5;

    using Guard = std::unique_lock<std::recursive_mutex>;

    explicit PresetTree(const PluginSpecific& names);
    ~PresetTree();
    PresetTree(const PresetTree&) = delete;
    PresetTree& operator=(const PresetTree&) = delete;

    // The process-wide tree: created by the first user, deleted when the
    // last one releases it.
    static PresetTree* AcquireShared(const PluginSpecific& names);
    static void ReleaseShared();
    static PresetTree* Shared();

    // Holds the tree for a sequence of calls; TryLock never waits (for the
    // audio thread: check owns_lock()).
    Guard Lock() { return Guard(mutex_); }
    Guard TryLock() { return Guard(mutex_, std::try_to_lock); }

    // ---- queries ----
    int GetNbBank() const;
    int GetNbrFichiers() const;
    CBank* GetBankAt(int bank) const;
    CBank* GetBankAll() const { return bankAll_.get(); }
    int GetNbrBanque(int bank) const;
    int GetNbSubBank(long bank) const { return GetNbrBanque(int(bank)); }
    int GetNbrInstrument(int bank, int subBank) const;
    int GetNbPresets(long bank, long subBank) const { return GetNbrInstrument(int(bank), int(subBank)); }
    // Names are copies: the tree may change as soon as the lock is released.
    std::string lectureNomFichier(int bank) const;
    std::string GetBankName(int bank) const { return lectureNomFichier(bank); }
    std::string lectureNomBanque(int bank, int subBank) const;
    std::string GetSubBankName(int bank, int subBank) const { return lectureNomBanque(bank, subBank); }
    std::string lectureNomInstrument(int bank, int subBank, int preset) const;
    std::string GetPresetName(int bank, int subBank, int preset) const
    {
        return lectureNomInstrument(bank, subBank, preset);
    }
    int SearchBankName(const char* name) const;
    // True only for a real user bank: factory banks are read-only.
    bool IsBankWritable(int bank) const;
    std::string getBankPath(int bank) const;

    // ---- changes: -1 for an index that names nothing, the "All" bank or a
    // factory bank; the creating operations return the chosen unique names
    // through their name arguments ----
    int CreerRepertoireFichier(std::string& bankName, std::string& subBankName, std::string& presetName);
    int CreerRepertoireBanque(std::string& subBankName, std::string& presetName, int bank);
    int CreerRepertoireInstrument(std::string& presetName, int bank, int subBank);
    int SuprimeRepertoireFichier(int bank);
    int SuprimeRepertoireBanque(int bank, int subBank);
    int SuprimeRepertoireInstrument(int bank, int subBank, int preset);
    int EcritureNomFichier(const std::string& name, int bank);
    int EcritureNomBanque(const std::string& name, int bank, int subBank);
    int EcritureNomInstrument(const std::string& name, int bank, int subBank, int preset);
    // Adds an imported bank (now owned) at the end, optionally with its
    // folder; nothing is sorted or told. A bank that wrote its own folder
    // keeps the number of the folder it wrote.
    void AddBank(CBank* bank, bool createFiles);
    // Imports the open bank file as a new bank, sorted in and told. Under the
    // data root's lock, the tree first reads the folders again when another
    // process changed them; the bank's name then gets a counter when taken
    // ("Bass", "Bass0", "Bass1"...), or with onlyNew a bank already in the
    // library is left alone (the autoloader: two processes starting at once
    // import the factory bank once). 0, also for a bank left alone, or the
    // import's failure.
    int ImportBank(CCPFileIO* file, CBank::ImportReport report, bool onlyNew);
    // Factory banks first, then byte-wise by name; bank folders renumbered.
    int Sort();
    void RefreshBankAll();
    int FillSubBankAll(int bank);
    int FillBankAll();
    int FillPresetBankAll(int bank, int subBank, CSubBank* from, CSubBank* to);
    int CopySubBankFile(int fromBank, int toBank);
    int CopyPresetFile(int fromBank, int fromSubBank, int toBank, int toSubBank);
    void ClearAll();
    void CleanBanks();
    void CleanListeners();

    int CreateBankFile(const char* name, int bank);
    int DeleteBankFile(int bank);
    int RemoveBank(int bank);
    int SetBankFileName(const char* name, int bank);
    int SetSubBankFileName(const char* name, int bank, int subBank);
    int SetPresetFileName(const char* name, int bank, int subBank, int preset);
    // Renumbers the bank folders after the list's order, journaled.
    int SortFiles();

    // ---- parameter files, by folder numbers (origin indices for "All") ----
    CCPFileIO* OuvrirFichierMultiPatchEcriture(long bank, long subBank, long preset);
    CCPFileIO* OuvrirFichierMultiPatchLecture(long bank, long subBank, long preset);
    CCPFileIO* OuvrirFichierSinglePatchEcriture(long bank, long subBank, long preset, long k);
    CCPFileIO* OuvrirFichierSinglePatchLecture(long bank, long subBank, long preset, long k);

    // ---- listeners ----
    void AddPresetTreeListener(PresetTreeListener* listener);
    void RemovePresetTreeListener(PresetTreeListener* listener);
    void NotifyBankList();
    void NotifySubBankList();
    void NotifyPresetList();
    // Counts the changes told so far, in this process or reloaded from
    // another: a reader that kept positions of the lists compares it with
    // the count it read before them. Any thread.
    uint64_t Changes() const { return changes_.load(std::memory_order_acquire); }

    // ---- process markers and folder repair ----
    int GetNbSessions();
    int CheckSessionFileLaunch();
    int CheckSessionFileQuit();
    int FileSessionModified();
    // Polled from the editor's idle: rebuilds the tree when another process
    // changed the folders.
    int UpdateSessionTree();
    bool IsMSFExisting(int n);
    int CreateMSF(int n);
    int RemoveMSF(int n);
    int CreateSessionFile(int n);
    int RemoveSessionFile(int n);
    // Repairs the save folder; what does not belong there goes to the
    // quarantine folder rather than being deleted.
    int CheckRootDir();
    int CheckBankDir(int bank);
    int CheckSubBankDir(int bank, int subBank);
    int CheckPresetDir(int bank, int subBank, int preset);
    bool RescanNeeded() const { return rescanNeeded_; }
    // Reads the folders again after a repair changed them behind the lists,
    // and tells the listeners.
    void RelitDossiers();

    // ---- tree cache ----
    int BuildTreeCache();
    int BuildTreeCache(CCPFileIO* file);
    int BuildTreeFile(bool buildTree);
    int BuildTreeFile(CCPFileIO* file, bool buildTree);
    int BuildBankCacheFile(int bank, bool buildTree);
    int BuildSubBankCacheFile(CBank* bank, int bankNumber, int subBankNumber);
    int BuildPresetCacheFile(int bankNumber, CSubBank* subBank, int subBankNumber, int presetNumber);
    int BuildBankCache();
    int BuildSubBankCache(CBank* bank);
    int BuildPresetCache(CSubBank* subBank);

    int ProcessNumber() const { return processNumber_; }
    const PluginSpecific& Specific() const { return specific_; }

    // Runs a save into the library under the data root's lock, after the
    // tree has been rebuilt from the folders if another process changed them
    // (the listeners then find their places again by name), so that the save
    // finds its preset by name among the folders as they are now. The
    // creations it makes meanwhile share that lock. Returns what `save`
    // returns.
    int SaveUnderLock(const std::function<int()>& save);
    // Runs a read of a preset's files by folder numbers under the data
    // root's lock, after the tree has been rebuilt from the folders if
    // another process changed them: `read` is told so, and finds its place
    // again by names before it reads, since the numbers it had may now name
    // another bank's folders. Returns what `read` returns, or
    // FolderLock::kErrLock when the lock cannot be taken.
    int ReadUnderLock(const std::function<int(bool rebuilt)>& read);

private:
    class ChangeScope;
    friend class ChangeScope;

    bool IsRealBank(int bank) const { return bank >= 0 && bank < GetNbBank(); }
    CSubBank* RealSubBank(int bank, int subBank) const;
    std::string UniqueName(const std::string& wanted, const std::function<bool(const std::string&)>& taken) const;
    // After a failed rename or delete: the lists are rebuilt from the
    // folders, so that they never drift from the disk.
    void RecoverFromDisk();
    // The two places a change gives up: another process changed the folders
    // since this tree last looked (the caller's indices are stale), or a step
    // on disk failed. Each rebuilds from the folders and answers true then.
    bool RecoverIfStale(const ChangeScope& scope);
    // The stale check of a change aimed at an item: when another process
    // changed the folders, the tree is rebuilt from them and the item found
    // again by its bank, sub-bank and preset names (the indices given are
    // replaced). False when it is no longer there; the change is then
    // refused. Null pointers stand for the levels the change does not name.
    bool FindAgainIfStale(const ChangeScope& scope, int& bank, int* subBank = nullptr, int* preset = nullptr);
    // The same for a change aimed at two items (a copy from one to another).
    bool FindBothAgainIfStale(const ChangeScope& scope, int& fromBank, int* fromSubBank, int& toBank, int* toSubBank);
    // An item by its names: empty names for levels not named, or for an
    // index that names nothing.
    struct ItemNames
    {
        std::string bank;
        std::string subBank;
        std::string preset;
        bool known = false;
    };
    ItemNames NamesOf(int bank, const int* subBank, const int* preset) const;
    bool FindByNames(const ItemNames& names, int& bank, int* subBank, int* preset) const;
    bool RecoverIfFailed(int status);
    // The end of a change to a bank's sub-banks: a failure recovers from the
    // disk, a success refreshes the merged bank and tells the listeners.
    int EndSubBankChange(int status);
    void DropBanks();
    void FreeRemoved();
    void NotifyAll();
    int WriteNameFile(const std::string& path, const std::string& text);
    std::string MarkerPath(const std::string& prefix, int n) const;
    // Repair helpers.
    struct Numbered
    {
        int number;
        std::string name;
    };
    std::vector<Numbered> CollectNumbered(const std::string& folder, const char* prefix);
    void RenumberFolders(const std::string& folder, const char* prefix, std::vector<Numbered> found);
    void QuarantineFilesExcept(const std::string& folder, const std::vector<std::string>& keep, bool keepPatches);
    int CountEntries(const std::string& folder, int& files, int& folders);
    int ReadRecordText(const char* id);
    int ReadRecordCount(const char* id, int& count);
    void WriteRecord(const char* id, const std::string& data);
    void WriteCount(const char* id, int count);
    int ReadNameTokens(const std::string& path, std::string& first, std::string* second);

    mutable std::recursive_mutex mutex_;
    std::vector<std::unique_ptr<CBank>> banks_;
    std::vector<PresetTreeListener*> listeners_;
    std::unique_ptr<CBank> bankAll_;
    int processNumber_ = 1;
    char firstChunkData_[CBank::kFirstRecordSize] = {'0', '0', '0', '0'};
    char textBuffer_[CChunk::kMaxData + 1] = {};
    std::string recordText_;
    CChunk chunk_;
    bool rescanNeeded_ = false;
    bool reloading_ = false;
    PluginSpecific specific_;
    std::vector<std::unique_ptr<CBank>> removedBanks_;
    // Cross-process guard: held by the outermost change in progress.
    std::unique_ptr<FolderLock> folderLock_;
    int changeDepth_ = 0;
    bool foldersChanged_ = false; // a change in the current scope touched the folders
    bool generationRaised_ = false; // the current scope raised the generation before its first change
    uint64_t seenGeneration_ = 0;
    std::atomic<uint64_t> changes_{0};
};
