#pragma once
#include <cstdint>

#include "AEffEditor.h"

class AudioEffect;

namespace VSTGUI
{
// The base of an editor drawn by this toolkit: its size for the host, the
// host window it opens in, the host's knob mode and edit gestures. Inside
// a plug-in no JUCE message loop runs, so the host's idle drains JUCE's
// queue on the host's GUI thread, which becomes JUCE's message thread when
// the editor opens.
class AEffGUIEditor : public AEffEditor
{
public:
    // Linear, until the host says otherwise.
    static constexpr int kKnobModeDefaut = 2;
    // Messages handled per idle at most, so that a flood cannot hold the
    // host's GUI thread.
    static constexpr int kMessagesParIdle = 64;
    // JUCE's own queue (its timers, its deferred calls) is drained at most
    // this often; the display's events on every idle. JUCE's timer thread
    // hands over its timers (the window's refresh, due sixty times a
    // second, among them) one message at a time and waits for it to be
    // handled: it wakes about twice per drain, so an idle window keeps it
    // under ten wakes a second.
    static constexpr std::int64_t kPompeMs = 250;

    explicit AEffGUIEditor(AudioEffect* effect);

    bool getRect(ERect** rect) override;
    bool open(void* parent) override;
    void close() override;
    void idle() override;
    bool isOpen() const override { return ouvert_; }
    bool setKnobMode(int mode) override;

    // A wheel step at the mouse; true when used.
    virtual bool onWheel(float distance);
    // Parameter echoes from the plug-in, on any thread.
    virtual void setParameter(int index, float value);
    int getKnobMode() const { return knobMode_; }
    virtual bool beginEdit(int index);
    virtual bool endEdit(int index);

    AudioEffect* getEffect() const { return effect_; }
    void* getSystemWindow() const { return fenetreHote_; }

protected:
    // The editor's size as the host sees it.
    void setRect(short width, short height);

private:
    AudioEffect* effect_;
    ERect rect_{};
    void* fenetreHote_ = nullptr;
    bool ouvert_ = false;
    std::int64_t dernierePompe_ = 0;
    int knobMode_ = kKnobModeDefaut;
};
} // namespace VSTGUI
