#pragma once
#include <atomic>

#include "AEffEditor.h"

class AudioEffect;

// The plug-in's editor object: created with the plug-in and kept for its
// whole life, window open or not, and told of every parameter change, note
// and program change, on whatever thread they happen. This one has no window
// and shows nothing: it only remembers that something changed, as the real
// editor does before it forwards the change to its widgets, and runs the
// plug-in's idle work when the host idles it.
class ZelkEditor : public AEffEditor
{
public:
    // Indices from this one up address the editor's highlight channel.
    static constexpr int kIndexSurbrillance = 100000;

    // `effect`: the plug-in whose idle work the editor's idle runs; may be null.
    explicit ZelkEditor(AudioEffect* effect = nullptr) : effet_(effect) {}

    // The echo of every setParameter call, with the index and value it got.
    virtual void setParameter(int index, float value);
    virtual void sendNoteOn(int key);
    virtual void sendNoteOff(int key);
    virtual void programChanged();
    virtual void MidiChannelChanged(long channel);
    // A mouse-wheel step the host passes on; true when the editor used it.
    // This editor has no frame to scroll: false.
    virtual bool onWheel(float distance);
    void idle() override;

    bool AChange() const { return change_.load(std::memory_order_relaxed); }
    void EffaceChange() { change_.store(false, std::memory_order_relaxed); }

private:
    AudioEffect* effet_;
    std::atomic<bool> change_{false};
};
