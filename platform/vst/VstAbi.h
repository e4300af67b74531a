#pragma once
// The VST 2.4 binary interface as Linux hosts speak it, from Debian's fst-dev
// header, plus the few numbers that header leaves unnamed and this layer uses.
// Build with -Wno-cpp: the header announces its open questions as #warnings.
#include <fst/fst.h>

namespace vst
{
// Host opcode: the plug-in asks the host to re-read its parameter texts.
constexpr int kAudioMasterUpdateDisplay = 42;
// Plug-in opcodes for the editor's keys and knob mode.
constexpr int kEffEditKeyDown = 59;
constexpr int kEffEditKeyUp = 60;
constexpr int kEffSetEditKnobMode = 61;
// Plug-in opcodes for programs, the editor's place and MIDI program names.
constexpr int kEffCopyProgram = 30;
constexpr int kEffSetViewPosition = 55;
constexpr int kEffGetMidiProgramName = 62;
constexpr int kEffGetMidiProgramCategory = 64;
constexpr int kEffHasMidiProgramsChanged = 65;
constexpr int kEffGetMidiKeyName = 66;

// AEffect flag bits the header leaves unnamed.
constexpr VstIntPtr kEffFlagsHasClip = 1 << 1;
constexpr VstIntPtr kEffFlagsHasVu = 1 << 2;
constexpr VstIntPtr kEffFlagsCanMono = 1 << 3;

// VstPinProperties flags.
constexpr int kPinIsActive = 1 << 0;
constexpr int kPinIsStereo = 1 << 1;

// Lengths of the host's text buffers, NUL included.
constexpr int kLongueurNomProgramme = 24;
constexpr int kLongueurTexteParametre = 8;
constexpr int kLongueurNomEffet = 32;
constexpr int kLongueurVendeur = 64;
constexpr int kLongueurProduit = 64;

// A four-character code, first character in the high byte.
constexpr VstInt32 CodeQuatre(char a, char b, char c, char d)
{
    return (static_cast<VstInt32>(static_cast<unsigned char>(a)) << 24) |
           (static_cast<VstInt32>(static_cast<unsigned char>(b)) << 16) |
           (static_cast<VstInt32>(static_cast<unsigned char>(c)) << 8) | static_cast<VstInt32>(static_cast<unsigned char>(d));
}
} // namespace vst
