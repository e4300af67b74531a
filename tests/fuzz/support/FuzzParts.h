#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Several files in one fuzz input: the parts are joined by kPartMark, which
// the seeds use and the fuzzer's mutations keep or break like any bytes.
namespace FuzzParts
{
constexpr const char* kPartMark = "\nKVPART\n";

// At most `count` parts; the last one keeps any further marks. Missing parts
// come back empty.
std::vector<std::string> Split(const uint8_t* data, std::size_t size, std::size_t count);
std::string Join(const std::vector<std::string>& parts);

// Writes bytes to an absolute path, replacing the file.
void WriteFile(const std::string& path, const std::string& bytes);
std::string ReadFile(const std::string& path);

// Stops the run with a message when an invariant of a target fails, so that
// libFuzzer keeps the input as a crash.
[[noreturn]] void Fail(const char* what);
inline void Check(bool holds, const char* what)
{
    if (!holds)
        Fail(what);
}
} // namespace FuzzParts
