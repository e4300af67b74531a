/*
 * Splits one fuzz input into a fixed number of parts at kPartMark and joins parts back together.
 * It also wraps binary file writing and reading and the abort that marks a broken invariant. Join
 * puts the mark only between parts, so splitting a joined list gives the same parts back as long
 * as no part holds the mark.
 */
#include "FuzzParts.h"

#include "ContenuFichier.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

namespace FuzzParts
{
std::vector<std::string> Split(const uint8_t* data, std::size_t size, std::size_t count)
{
    const std::string all(reinterpret_cast<const char*>(data), size);
    const std::size_t markLength = std::strlen(kPartMark);
    std::vector<std::string> parts;
    std::size_t start = 0;
    // The loop stops at count-1 parts, so the last part keeps any further marks; with count 4,
    // "a<mark>b" gives {"a","b","",""}.
    while (parts.size() + 1 < count)
    {
        const std::size_t mark = all.find(kPartMark, start);
        if (mark == std::string::npos)
            break;
        parts.push_back(all.substr(start, mark - start));
        start = mark + markLength;
    }
    parts.push_back(all.substr(start));
    // This pads the list with empty parts; with count 0 the result is empty.
    parts.resize(count);
    return parts;
}

std::string Join(const std::vector<std::string>& parts)
{
    std::string all;
    for (std::size_t i = 0; i < parts.size(); ++i)
        all += (i == 0 ? "" : kPartMark) + parts[i];
    return all;
}

void WriteFile(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
}

std::string ReadFile(const std::string& path)
{
    return ContenuFichier(path);
}

void Fail(const char* what)
{
    std::fprintf(stderr, "fuzz invariant broken: %s\n", what);
    std::abort();
}
} // namespace FuzzParts
