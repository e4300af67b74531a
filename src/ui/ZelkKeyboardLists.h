#pragma once
#include <array>

// The option lists of the keyboard page's selects.
namespace ZelkKeyboardLists
{
// One name per MIDI note, 0 to 127: "C-2" for note 0, "C3" for 60, "G8"
// for 127.
constexpr int kNbrNotes = 128;
const std::array<const char*, kNbrNotes>& NoteNames();

// The voice counts offered for the voice select.
constexpr std::array<const char*, 14> kVoices = {"1", "2", "3", "4", "5", "6", "7",
                                                 "8", "9", "10", "11", "12", "16", "32"};
} // namespace ZelkKeyboardLists
