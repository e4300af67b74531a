/*
 * Builds the keyboard page's note names on first request: a static table fills one string per
 * note, and the returned pointers point into that table's own strings, so they stay valid for the
 * program's life.
 */
#include "ZelkKeyboardLists.h"

#include <string>

namespace
{
constexpr std::array<const char*, 12> kNoteLetters = {"C", "C#", "D", "D#", "E", "F",
                                                      "F#", "G", "G#", "A", "A#", "B"};
// Note 0 lies in octave -2.
constexpr int kFirstOctave = -2;

struct NoteTable
{
    std::array<std::string, ZelkKeyboardLists::kNbrNotes> texts;
    std::array<const char*, ZelkKeyboardLists::kNbrNotes> names{};

    NoteTable()
    {
        const int perOctave = static_cast<int>(kNoteLetters.size());
        for (int n = 0; n < ZelkKeyboardLists::kNbrNotes; ++n)
        {
            // Note 60 gives letter 60 % 12 = 0, "C", and octave 60 / 12 − 2 = 3, so "C3"; note 127
            // gives letter 7, "G", and octave 10 − 2 = 8, so "G8".
            texts[n] = std::string(kNoteLetters[n % perOctave]) + std::to_string(n / perOctave + kFirstOctave);
            names[n] = texts[n].c_str();
        }
    }
};
} // namespace

const std::array<const char*, ZelkKeyboardLists::kNbrNotes>& ZelkKeyboardLists::NoteNames()
{
    static const NoteTable table;
    return table.names;
}
