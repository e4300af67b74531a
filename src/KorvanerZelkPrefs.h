#pragma once

// Keys of the plug-in's settings in the preferences store.
namespace KorvanerZelkPrefs
{
// "1" once the old MIDI template's import has been attempted.
constexpr const char* kPrefConfigImported = "configimported";
} // namespace KorvanerZelkPrefs
