#pragma once
#include <atomic>
#include <memory>

#include "ACableInput.h"

class AControlPopup;

// An input jack with a modulation amount: dragging on its rim (outside the
// central square) sets the amount, shown as a ring of frames; the centre
// takes cables as any input does. A highlight index outlines the jack in
// one of four colours. Echoes only store the index and mark for repaint.
class AModulationInput : public ACableInput
{
public:
    // Drag modes.
    static constexpr int kDragNone = 0;
    static constexpr int kDragCable = 1;
    static constexpr int kDragAmount = 2;
    // The central square that takes cables, in jack coordinates.
    static constexpr int kCentreMin = 6;
    static constexpr int kCentreMax = 13;
    // Ring frame of an unplugged jack.
    static constexpr int kFrameUnplugged = 31;

    AModulationInput(ACableConnectorStyle* style, InstrumentInterface* instrument, int parameter, int amountParameter,
                     const std::string& name, int kindFlags);
    ~AModulationInput() override;

    void setParameter(int index, float value) override;
    void setHighlight(float value) override;
    void paint(VSTGUI::CDrawContext* ctx, int x, int y) override;
    bool mousePressed(int x, int y, int buttons) override;
    bool mouseDragged(int x, int y) override;
    bool mouseReleased(int x, int y) override;

    int getAmountParameter() const { return amountParameter_; }
    int getHighlightIndex() const { return highlightIndex_.load(std::memory_order_acquire); }
    // The ring frame the jack shows now.
    int frame();
    AControlPopup* getPopup() const { return popup_.get(); }

private:
    void DebutReglage(int x, int y, int buttons);

    int amountParameter_;
    int dragMode_ = kDragNone;
    int dragOriginX_ = 0;
    int dragOriginY_ = 0;
    double dragOriginValue_ = 0.0;
    std::unique_ptr<AControlPopup> popup_;
    double dragScale_;
    std::atomic<int> highlightIndex_;
};
