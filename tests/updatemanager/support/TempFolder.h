/*
 * Gives a test its own scratch folder under /tmp with a unique name, deleted with all its contents
 * when the object is destroyed, plus helpers that write or read a whole file in binary mode.
 */
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <stdlib.h>

namespace Tobrisk::Testing {

// A fresh folder under /tmp, removed with everything in it at the end.
class TempFolder {
public:
    TempFolder()
    {
        char pattern[] = "/tmp/korvane2-test-XXXXXX";
        // mkdtemp overwrites the trailing XXXXXX in place and creates the folder, so the pattern
        // has to be a writable array rather than a string literal.
        mPath = mkdtemp(pattern);
    }
    ~TempFolder()
    {
        std::error_code ignored;
        // The error_code overload of remove_all reports failure instead of throwing, so the
        // destructor cannot throw.
        std::filesystem::remove_all(mPath, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& Path() const { return mPath; }
    std::string operator/(const std::string& name) const { return mPath + "/" + name; }

private:
    std::string mPath;
};

inline void WriteFile(const std::string& path, const std::string& content)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
}

inline std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

} // namespace Tobrisk::Testing
