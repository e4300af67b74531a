#pragma once
#include <atomic>

#include "AEffGUIEditor.h"
#include "ParameterEchoStore.h"
#include "RackModel.h"

class AudioEffect;
class GuiInterface;

// The plug-in's editor object: created with the plug-in and kept for its
// whole life, window open or not, and told of every parameter change, note
// and program change, on whatever thread they happen. This one has no window
// and shows nothing: it remembers that something changed, keeps each echoed
// value for the editor's thread, and on the host's idle runs the plug-in's
// idle work and passes the kept values to the listeners, if any are linked.
class ZelkEditor : public VSTGUI::AEffGUIEditor
{
public:
    // Indices from this one up address the editor's highlight channel.
    static constexpr int kIndexSurbrillance = 100000;

    // `effect`: the plug-in whose idle work the editor's idle runs; may be null.
    explicit ZelkEditor(AudioEffect* effect = nullptr) : AEffGUIEditor(effect), effet_(effect) {}

    // The echo of every setParameter call, with the index and value it got.
    void setParameter(int index, float value) override;
    virtual void sendNoteOn(int key);
    virtual void sendNoteOff(int key);
    virtual void programChanged();
    virtual void MidiChannelChanged(long channel);
    // A mouse-wheel step the host passes on; true when the editor used it.
    // This editor has no frame to scroll: false.
    bool onWheel(float distance) override;
    void idle() override;
    // No window yet: the host is told there is none.
    bool getRect(ERect** rect) override { return AEffEditor::getRect(rect); }
    bool open(void*) override { return false; }

    // The listener registry the echoes go to, on the editor's idle; null
    // while no editor graph exists. Not owned.
    void setGuiInterface(GuiInterface* gui) { gui_ = gui; }
    GuiInterface* getGuiInterface() const { return gui_; }

    // Which module stands in which rack slot, for the plug-in's whole life.
    RackModel& Racks() { return racks_; }

    bool AChange() const { return change_.load(std::memory_order_relaxed); }
    void EffaceChange() { change_.store(false, std::memory_order_relaxed); }

private:
    AudioEffect* effet_;
    std::atomic<bool> change_{false};
    ParameterEchoStore echos_;
    GuiInterface* gui_ = nullptr;
    RackModel racks_;
};
