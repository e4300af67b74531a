/*
 * Formats the about box's title and version line into 256-byte buffers; snprintf truncates
 * anything longer.
 */
#include "ZelkAbout.h"

#include <cstdio>

namespace
{
constexpr size_t kTextSize = 256;
}

std::string ZelkAbout::Title(bool effectBuild)
{
    char text[kTextSize];
    // The title format's third %s receives an empty string.
    std::snprintf(text, sizeof text, kTitleFormat, kProductName, effectBuild ? kEffectSuffix : "", "");
    return text;
}

std::string ZelkAbout::Message(const char* date, const char* time)
{
    const std::string revision = std::string("\"") + kRevision + "\"";
    char text[kTextSize];
    std::snprintf(text, sizeof text, kMessageFormat, kVersion, kBuildNumber, kArchitecture, revision.c_str(), date,
                  time);
    return text;
}
