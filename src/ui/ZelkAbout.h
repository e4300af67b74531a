#pragma once
#include <string>

// The about box's texts: the product's title and its version line.
namespace ZelkAbout
{
constexpr const char* kProductName = "Korvane2";
constexpr const char* kEffectSuffix = " EFX";
constexpr const char* kVersion = "2.7.3";
constexpr const char* kBuildNumber = "765";
constexpr const char* kArchitecture = "64-bit";
constexpr const char* kRevision = "5b9b605";
// Each %s takes the next text.
constexpr const char* kTitleFormat = "%s%s%s";
constexpr const char* kMessageFormat = "%s %s   %s\n%s\n(%s / %s)";

// "Korvane2", followed by " EFX" in the effect build.
std::string Title(bool effectBuild);
// Version, build number, architecture, the revision in double quotes, and
// the date and time given (those of the build, by default).
std::string Message(const char* date = __DATE__, const char* time = __TIME__);
} // namespace ZelkAbout
