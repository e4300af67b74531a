/*
 * Imports each listed bank file unless its bank is already loaded. IsLoaded first matches the
 * file's stem against the loaded banks. If that fails, it opens the file and reads its stored bank
 * name, cleaned the way an import cleans it, and matches that too. run walks the list in order,
 * opening each remaining file and handing it to the support's importBank.
 */
#include "BankAutoLoader.h"

#include <memory>

#include <juce_core/juce_core.h>

#include "CBank.h"
#include "CCPFileIO.h"
#include "IAutoloaderSupport.h"
#include "PluginSpecific.h"

namespace
{
// The name the bank file gives its bank, as an import would name it; empty
// when the file does not read as a bank file.
std::string StoredBankName(const PluginSpecific* specific, const std::string& path)
{
    std::unique_ptr<CCPFileIO> io(CCPFileIO::GetFileIO(specific));
    if (io->OpenAbsolute(path.c_str(), "rb") != CCPFileIO::kOk)
        return std::string();
    CChunk chunk;
    chunk.SetFile(io.get());
    std::string name;
    char text[CChunk::kMaxData + 1];
    if (chunk.Read(specific->firstChunkName.c_str()) == CChunk::kOk && chunk.Read(CBank::kRecordBank) == CChunk::kOk
        && chunk.IsIdCorrect())
    {
        chunk.GetStringValue(text);
        std::string stored(text, size_t(chunk.GetSize()));
        const std::string suffix = CBank::kFactorySuffix;
        // The factory suffix is dropped before cleaning, as an import does, so a stored factory
        // bank matches its loaded name. A stored name that is only the suffix keeps it.
        if (stored.size() > suffix.size() && stored.compare(stored.size() - suffix.size(), suffix.size(), suffix) == 0)
            stored.resize(stored.size() - suffix.size());
        name = CBank::CleanName(stored);
    }
    io->Close();
    return name;
}
} // namespace

BankAutoLoader::BankAutoLoader(IAutoloaderSupport* support, const std::vector<std::string>& files,
                               const PluginSpecific* specific)
    : support_(support), files_(files), specific_(specific)
{
}

bool BankAutoLoader::IsLoaded(const IAutoloaderSupport& support, const PluginSpecific* specific,
                              const std::string& path)
{
    const std::string stem = juce::File(juce::String::fromUTF8(path.c_str())).getFileNameWithoutExtension().toStdString();
    if (support.isBankLoaded(stem.c_str()))
        return true;
    const std::string stored = StoredBankName(specific, path);
    // An unreadable or non-bank file gives an empty name, which never counts as loaded.
    return !stored.empty() && support.isBankLoaded(stored.c_str());
}

void BankAutoLoader::run()
{
    for (const std::string& path : files_)
    {
        if (IsLoaded(*support_, specific_, path))
            continue;
        std::unique_ptr<CCPFileIO> io(CCPFileIO::GetFileIO(specific_));
        // A file that cannot be opened is skipped without a report, and the next file is still
        // tried.
        if (io->OpenAbsolute(path.c_str(), "rb") == CCPFileIO::kOk)
        {
            support_->importBank(io.get());
            io->Close();
        }
    }
}
