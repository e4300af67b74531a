#pragma once
#include <cstddef>
#include <string>

class PluginSpecific;

// The one file object of the preset library and the patch files: relative
// paths resolve against the data root, results are integer status codes.
// Callers make one with GetFileIO, use it for one file at a time, Close it and
// delete it themselves.
class CCPFileIO
{
public:
    // Status codes of the file layer.
    static constexpr int kOk = 0;
    static constexpr int kErrOpen = -1;          // cannot open or create
    static constexpr int kErrNoReader = -14;     // no reader open, or a null pointer argument
    static constexpr int kErrStringTooLong = -16; // stored string longer than kMaxStoredString
    static constexpr int kErrNothingOpen = -20;  // Close with nothing open
    static constexpr int kErrFailed = -21;       // failed or refused, also a cancelled dialog
    static constexpr int kErrEndOfData = -27;    // fewer bytes, empty line, or no token
    static constexpr int kErrWrite = -29;        // the output reported an error
    static constexpr int kErrLineTooLong = -31;  // a text line ran past kMaxLineBytes

    // A text line may hold at most this many bytes. A longer one stops the
    // read: a hostile or damaged file must not make a reader buffer or scan
    // without end while the audio waits for the load.
    static constexpr int kMaxLineBytes = 64 * 1024;

    // `status` values.
    static constexpr int kStatusOpen = 0;
    static constexpr int kStatusClosed = 2;
    // The reader met a line longer than kMaxLineBytes: it reads as ended and
    // stays so until Close.
    static constexpr int kStatusLineTooLong = 3;

    // Each listed name is copied into a buffer of exactly this many bytes.
    static constexpr int kListNameSize = 256;
    using ListName = char[kListNameSize];

    static constexpr std::size_t kMaxStoredString = 255;

    // Folder and file vocabulary of the preset library.
    static constexpr const char* FICHIER_STRING = "P";      // bank folder prefix
    static constexpr const char* BANQUE_STRING = "B";       // sub-bank folder prefix
    static constexpr const char* INSTRUMENT_STRING = "I";   // preset folder prefix
    static constexpr const char* PRESET_NAME = "NomPreset"; // name file of a bank folder
    static constexpr const char* BANQUE_NAME = "NomBanque"; // name file of a sub-bank folder
    static constexpr const char* INSTRUMENT_NAME = "NomInstrument"; // name file of a preset folder
    static constexpr const char* PARAMETERS_NAME = "Parametres";    // parameter text file
    static constexpr const char* SINGLE_NAME = "Patch";
    static constexpr const char* DEFAULT_NAME = "Default";
    static constexpr const char* MIDICONTROL = "controlMidi";
    static constexpr const char* PRESETMAPCACHE = "presetCache.dat";
    static constexpr const char* PRESETMAPIMAGE = "mapBackground.png";

    explicit CCPFileIO(const PluginSpecific* specific);
    virtual ~CCPFileIO() = default;
    CCPFileIO(const CCPFileIO&) = delete;
    CCPFileIO& operator=(const CCPFileIO&) = delete;

    virtual int OpenWithFileDialog(void* owner, const char* extension, const char* description) = 0;
    virtual int NewWithFileDialog(const char* name, const char* extension, const char* description) = 0;
    virtual int Open(const char* relativePath, const char* mode) = 0;
    virtual int OpenAbsolute(const char* absolutePath, const char* mode) = 0;
    virtual int Close() = 0;
    virtual int Write(const void* data, int itemSize, int itemCount) = 0;
    virtual int Read(void* buffer, int itemSize, int itemCount) = 0;
    virtual bool IsEof() = 0;
    virtual int Delete(const char* relativePath) = 0;
    virtual int Mkdir(const char* relativePath, const char* folderName) = 0;
    virtual int Rmdir(const char* relativePath) = 0;
    // Fails, and leaves both in place, when anything but an empty folder
    // already stands under the new name.
    virtual int Rename(const char* relativeFolder, const char* oldName, const char* newName) = 0;
    virtual int Copy(const char* sourcePath, const char* destinationPath) = 0;
    virtual int CopyDir(const char* sourcePath, const char* destinationPath) = 0;
    virtual int Gets(int length, char* buffer) = 0;
    virtual int ScanInt(int* target) = 0;
    virtual int ScanFloat(float* target) = 0;
    virtual int ScanLong(long* target) = 0;
    // Reads the next token into `buffer` of `capacity` bytes. A token that
    // does not fit is consumed whole and comes back as an empty buffer, so a
    // caller matching it against its vocabulary finds it unknown.
    virtual int ScanString(char* buffer, std::size_t capacity) = 0;
    virtual int GetPos(long* position) = 0;
    virtual int SetPos(long position) = 0;
    virtual int GetStatus() = 0;
    virtual void Flush() = 0;
    virtual int GetNbFiles(const char* relativeFolder) = 0;
    virtual int GetNbDir(const char* relativeFolder) = 0;
    virtual int GetFileList(const char* relativeFolder, int maximum, ListName* names) = 0;
    virtual int GetDirList(const char* relativeFolder, int maximum, ListName* names) = 0;
    virtual int GetAllList(const char* relativeFolder, int maximum, ListName* names) = 0;
    virtual void GetSavePath(std::string& path) = 0;

    // Makes a new file object bound to the names; the caller owns it.
    static CCPFileIO* GetFileIO(const PluginSpecific* specific);

    // Big-endian numbers and length-prefixed strings through Read and Write.
    int WriteShort(short value);
    int ReadShort(short& value);
    int WriteInt(int value);
    int ReadInt(int& value);
    int WriteString(const std::string& text);
    int ReadString(std::string& text);

    // Whether the root-relative file opens for reading.
    bool FileExists(const char* relativePath);
    // Whether the root-relative folder holds a sub-folder of exactly that name.
    bool FolderExists(const char* relativeFolder, const char* name);

    const PluginSpecific* specific;
};
