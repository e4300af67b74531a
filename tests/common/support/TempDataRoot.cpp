/*
 * Creates a uniquely named temporary folder and points KORVANE2_DATA_ROOT at it for the object's
 * lifetime. On destruction it restores the variable's earlier value or unsets it, then deletes the
 * folder. The file helpers resolve their names through At.
 */
#include "TempDataRoot.h"

#include "ContenuFichier.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace
{
constexpr const char* kVariable = "KORVANE2_DATA_ROOT";
}

TempDataRoot::TempDataRoot()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "korvane-root-XXXXXX").string();
    // mkdtemp fills in the six X's in place, so pattern then holds the created folder's path.
    if (::mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot create a temporary data root");
    path_ = pattern;
    if (const char* previous = std::getenv(kVariable))
    {
        // The separate flag tells an unset variable from one set to an empty string.
        hadPrevious_ = true;
        previous_ = previous;
    }
    ::setenv(kVariable, path_.c_str(), 1);
}

TempDataRoot::~TempDataRoot()
{
    if (hadPrevious_)
        ::setenv(kVariable, previous_.c_str(), 1);
    else
        ::unsetenv(kVariable);
    std::error_code ignored;
    // Removal errors are ignored, so the destructor never throws.
    std::filesystem::remove_all(path_, ignored);
}

void TempDataRoot::WriteFile(const std::string& relative, const std::string& bytes) const
{
    const std::filesystem::path file = At(relative);
    // Missing parent folders are made first, so a preset can be written before its bank and
    // sub-bank.
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
}

std::string TempDataRoot::ReadFile(const std::string& relative) const
{
    return ContenuFichier(At(relative));
}

bool TempDataRoot::Exists(const std::string& relative) const
{
    return std::filesystem::exists(At(relative));
}

void TempDataRoot::MakeFolder(const std::string& relative) const
{
    std::filesystem::create_directories(At(relative));
}
