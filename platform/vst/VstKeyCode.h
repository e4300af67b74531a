#pragma once

// A key of the editor's key opcodes: the character (0 when the key has no
// character), the virtual key code and the modifier bits, as the host hands
// them over in the opcode's index, value and option arguments.
struct VstKeyCode
{
    int character = 0;
    unsigned char virt = 0;
    unsigned char modifier = 0;
};

// The virtual key codes a text field acts on (the others it leaves to the
// host).
constexpr unsigned char kVKeyBack = 1;
constexpr unsigned char kVKeyReturn = 4;
constexpr unsigned char kVKeyEscape = 6;
constexpr unsigned char kVKeyEnter = 19;
// Deletes the selected cable, as Backspace does.
constexpr unsigned char kVKeyDelete = 22;
// The keypad keys the editor's content panel uses for pages and presets.
constexpr unsigned char kVKeyNumpad1 = 25;
constexpr unsigned char kVKeyNumpad2 = 26;
constexpr unsigned char kVKeyNumpad3 = 27;
constexpr unsigned char kVKeyAdd = 35;
constexpr unsigned char kVKeySubtract = 37;
