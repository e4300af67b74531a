#pragma once

// A process-wide pointer to one object, created by its first user. Creation
// is not locked: the plug-in creates its shared objects on the host's main
// thread.
template <typename T>
struct Singleton
{
    static inline T* theInstance_ = nullptr;
};
