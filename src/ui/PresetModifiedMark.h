#pragma once
#include <atomic>

// Whether the current sound differs from the stored preset: set by every
// parameter the user changes, cleared when a preset is selected or saved.
// Parameter writes may come from another thread than the editor's, so it is
// one atomic flag that the toolbar reads at its idle.
class PresetModifiedMark
{
public:
    void Mark() { modified_.store(true, std::memory_order_relaxed); }
    void Clear() { modified_.store(false, std::memory_order_relaxed); }
    bool IsModified() const { return modified_.load(std::memory_order_relaxed); }

private:
    std::atomic<bool> modified_{false};
};
