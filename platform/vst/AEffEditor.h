#pragma once
#include "VstAbi.h"
#include "VstKeyCode.h"

// The editor slot of a plug-in: what the host's editor opcodes reach. The
// base draws nothing and has no window; an editor that shows something
// overrides open, close and idle and reports its size in getRect.
class AEffEditor
{
public:
    virtual ~AEffEditor() = default;

    // The editor's size; false when it has none.
    virtual bool getRect(ERect** rect)
    {
        *rect = nullptr;
        return false;
    }
    // Opens inside the host's window `parent`; false when nothing was opened.
    virtual bool open(void* parent)
    {
        (void)parent;
        return false;
    }
    virtual void close() {}
    // Called by the host on its GUI thread, a few times a second.
    virtual void idle() {}
    virtual bool isOpen() const { return false; }
    // Keys typed while the editor has the focus; true when used.
    virtual bool onKeyDown(VstKeyCode& key)
    {
        (void)key;
        return false;
    }
    virtual bool onKeyUp(VstKeyCode& key)
    {
        (void)key;
        return false;
    }
    // The host's knob mode: 0 circular, 1 relative circular, 2 linear.
    virtual bool setKnobMode(int mode)
    {
        (void)mode;
        return false;
    }
};
