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
