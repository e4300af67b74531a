#pragma once
#include <array>
#include <atomic>
#include <cstdint>

#include "AComponent.h"

class InstrumentInterface;
namespace VSTGUI
{
class CBitmap;
}

// The five-octave keyboard (MIDI notes 36 to 96): clicking and dragging
// plays one note at a time through the instrument. It lights no key of
// its own: every note the instrument plays comes back as setNote, from
// any thread (the audio thread for MIDI), which only writes a held flag
// and marks the keyboard for repaint.
class AKeyboard : public AComponent
{
public:
    static constexpr int kNbrTouches = 61;
    static constexpr int kPremiereNote = 36;
    static constexpr int kLargeur = 776;
    static constexpr int kHauteur = 122;

    explicit AKeyboard(InstrumentInterface* instrument);
    // A key still held (the editor closed mid-press) is let go, so no
    // note is left hanging.
    ~AKeyboard() override;

    void setNote(int note, bool on);
    bool isHeld(int key) const;
    // Key 0..60 played as a click would, and the current key let go.
    void notePressed(int key);
    void noteReleased();
    int getCurrentKey() const { return current_; }
    // The key under a point, or -1 for none.
    static int keyAt(int x, int y);

    void drawKey(VSTGUI::CDrawContext* ctx, VSTGUI::CBitmap* bitmap, int x, int y, int width, int height,
                 int sourceY);
    void paint(VSTGUI::CDrawContext* ctx, int x, int y) override;
    bool mousePressed(int x, int y, int buttons) override;
    bool mouseDragged(int x, int y) override;
    bool mouseReleased(int x, int y) override;
    bool mouseMoved(int, int) override { return true; }
    bool mouseExited() override { return true; }

private:
    void play(int key);
    void release();
    bool down(int key) const { return key >= 0 && key < kNbrTouches && isHeld(key); }
    void paintOctave(VSTGUI::CDrawContext* ctx, int h, int y, int c);

    InstrumentInterface* instrument_;
    std::array<std::atomic<bool>, kNbrTouches> held_{};
    int current_ = -1;
    VSTGUI::CBitmap* bitmaps_[11] = {};
};
