#pragma once
#include "VstAbi.h"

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
};
