#pragma once
#include "AComponent.h"
#include "AParameterReceptor.h"

struct ASelectStyle;
class InstrumentInterface;

// A compact stepped control: one text of a fixed list, for a parameter
// whose 0..1 value is spread evenly over the list (entry = value x
// (count - 1), rounded). A click steps to the next entry, Shift or the
// right button to the previous one, wrapping at the ends; a vertical drag
// moves through the list, 256 pixels for all of it, upwards raising it.
//
// A list needs two entries at least: a shorter one leaves the select inert
// (it shows its image and writes nothing). A value that no entry stands
// for (negative, above 1, NaN) shows no text; a click from there steps from
// the nearer end of the list, so a write is always one of the entries.
class ASelect : public AComponent, public AParameterReceptor
{
public:
    static constexpr int kMinEntries = 2;
    // Pixels of vertical drag that cover the whole list.
    static constexpr int kDragSpan = 256;

    // `entries` is held, not copied: it must outlive the select. Registers
    // for `index` with the instrument's GUI interface.
    ASelect(ASelectStyle* style, InstrumentInterface* instrument, int index, const char* const* entries, int count);

    void paint(VSTGUI::CDrawContext* ctx, int x, int y) override;
    void paint(VSTGUI::CDrawContext* ctx, int x, int y, VSTGUI::CRect& dirty) override;
    bool mousePressed(int x, int y, int buttons) override;
    bool mouseDragged(int x, int y) override;
    bool mouseReleased(int x, int y) override;

    // The value is read again when painting.
    void setParameter(int index, float value) override;
    void setHighlight(float value) override;

    float getValue();
    void setValue(float value);

    int getIndex() const { return index_; }
    int getCount() const { return count_; }
    const char* const* getEntries() const { return entries_; }
    ASelectStyle* getStyle() const { return style_; }

    // The entry a value stands for, -1 for none.
    static int EntryOf(double value, int count);

private:
    bool Usable() const { return entries_ != nullptr && count_ >= kMinEntries; }
    // The entry of a fractional position, limited to the list.
    int Limited(double position) const;
    void Write(int entry);

    ASelectStyle* style_;
    const char* const* entries_;
    int index_;
    int count_;
    InstrumentInterface* instrument_;
    bool moved_ = false;
    int pressButtons_ = 0;
    float start_ = 0.0f;
    int pressY_ = 0;
};
