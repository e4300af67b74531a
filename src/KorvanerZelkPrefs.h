#pragma once

// Keys of the plug-in's settings in the preferences store.
namespace KorvanerZelkPrefs
{
// "1" once the old MIDI template's import has been attempted.
constexpr const char* kPrefConfigImported = "configimported";
// The editor's window height in pixels.
constexpr const char* kKzrPrefWindowHeight = "windowheight";
} // namespace KorvanerZelkPrefs
