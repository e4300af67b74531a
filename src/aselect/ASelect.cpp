/*
 * Draws and edits one instrument parameter as a choice among `count` text entries. The parameter's
 * 0..1 value maps evenly onto the entries, and painting shows the entry it rounds to. A vertical
 * drag picks an entry by distance moved. A click without a drag steps to the next entry, or the
 * previous one with shift or the right button, wrapping at the ends. The control registers as a
 * listener on that parameter so outside changes repaint it.
 */
#include "ASelect.h"

#include <cmath>

#include "ASelectStyle.h"
#include "CBitmap.h"
#include "CButtonState.h"
#include "CDrawContext.h"
#include "GuiInterface.h"
#include "InstrumentInterface.h"

ASelect::ASelect(ASelectStyle* style, InstrumentInterface* instrument, int index, const char* const* entries,
                 int count)
    : style_(style), entries_(entries), index_(index), count_(count), instrument_(instrument)
{
    setBounds(0, 0, style->width, style->height);
    if (instrument_ != nullptr && instrument_->getGuiInterface() != nullptr)
        instrument_->getGuiInterface()->addParameterListener(index_, this);
}

// Rounds to the nearest entry; e.g. count 5, value 0.6 gives 0.6*4+0.5 = 2.9, so entry 2. Values
// whose position falls outside the list, and NaN, give -1.
int ASelect::EntryOf(double value, int count)
{
    const double position = value * (count - 1) + 0.5;
    // The integer part, for positions that have one in the list only.
    if (!(position > -1.0 && position < count))
        return -1;
    return static_cast<int>(position);
}

// Clamps a drag position into 0..count_-1, truncating as EntryOf does.
int ASelect::Limited(double position) const
{
    if (position >= count_ - 1)
        return count_ - 1;
    if (position > 0.0)
        return static_cast<int>(position);
    return 0; // below the list, or NaN
}

void ASelect::Write(int entry)
{
    instrument_->setParameter(index_, static_cast<float>(entry) / static_cast<float>(count_ - 1));
    repaint();
}

void ASelect::paint(VSTGUI::CDrawContext* ctx, int x, int y)
{
    VSTGUI::CRect r = rectangleA(x, y);
    paint(ctx, x, y, r);
}

void ASelect::paint(VSTGUI::CDrawContext* ctx, int x, int y, VSTGUI::CRect& dirty)
{
    if (style_->bitmap != nullptr)
        style_->bitmap->draw(ctx, dirty, VSTGUI::CPoint(dirty.left - x, dirty.top - y));
    if (!Usable() || instrument_ == nullptr)
        return;
    const int entry = EntryOf(instrument_->getParameter(index_), count_);
    if (entry < 0 || entries_[entry] == nullptr)
        return;
    ctx->setFontColor(style_->color);
    ctx->setFont(VSTGUI::CFontDesc{VSTGUI::kNormalFontSmall, style_->fontSize, VSTGUI::kPlainFace});
    ctx->drawString(entries_[entry], rectangleA(x, y), VSTGUI::kCenterText);
}

bool ASelect::mousePressed(int, int y, int buttons)
{
    if (!Usable() || instrument_ == nullptr)
        return false;
    moved_ = false;
    pressButtons_ = buttons;
    pressY_ = y;
    // Holds the position with the same +0.5 rounding as EntryOf, so a drag starts from the entry
    // shown.
    start_ = instrument_->getParameter(index_) * static_cast<float>(count_ - 1) + 0.5f;
    return true;
}

bool ASelect::mouseDragged(int, int y)
{
    if (!Usable() || instrument_ == nullptr)
        return false;
    // Moving up by kDragSpan pixels shifts the position by count_ entries; moving down lowers it.
    const double position = double(pressY_ - y) * count_ / kDragSpan + start_;
    const int entry = Limited(position);
    // Once the entry differs from the starting one, the release will not step.
    if (entry != Limited(start_))
        moved_ = true;
    Write(entry);
    return true;
}

bool ASelect::mouseReleased(int, int)
{
    if (!Usable() || instrument_ == nullptr)
        return false;
    if (moved_)
        return true;
    const float value = instrument_->getParameter(index_);
    int entry = EntryOf(value, count_);
    if (entry < 0)
        entry = value > 0.0f ? count_ - 1 : 0; // the nearer end; NaN counts as the first
    const bool back = (pressButtons_ & (VSTGUI::kShift | VSTGUI::kRButton)) != 0;
    // Wraps around, e.g. count 4: back from 0 gives 3, forward from 3 gives 0.
    Write(back ? (entry + count_ - 1) % count_ : (entry + 1) % count_);
    return true;
}

void ASelect::setParameter(int, float)
{
    repaint();
}

void ASelect::setHighlight(float) {}

float ASelect::getValue()
{
    return instrument_ != nullptr ? instrument_->getParameter(index_) : 0.0f;
}

void ASelect::setValue(float value)
{
    if (instrument_ != nullptr)
        instrument_->setParameter(index_, value);
    repaint();
}
