/*
 * Gives the JUCE widgets the dark palette in the constructor and draws toggle buttons and table
 * headers itself. A toggle sizes its square tick box from the button's height, draws it through
 * the overridable drawTickBox and fits its label into the remaining width. A header draws its
 * lines once; then each column draws its hover shade, an optional sort triangle and its bold name.
 */
#include "CMapLookAndFeel.h"

#include <algorithm>

namespace
{
// Toggle buttons: tick box at most 15 pixels, 12 pixels less than the
// button's height; text at most 15 pixels, 0.6 of the height.
constexpr int kTickMargin = 12;
constexpr int kTickMax = 15;
constexpr int kTickX = 4;
constexpr int kTickInset = 3;
constexpr int kTextGap = 9;
constexpr int kTextRightMargin = 11;
constexpr int kTextInsetY = 4;
constexpr float kFontMax = 15.0f;
constexpr float kFontShare = 0.6f;
constexpr float kDisabledOpacity = 0.5f;
constexpr int kMaxLines = 10;
constexpr float kMinHorizontalScale = 0.7f;

// Table headers.
constexpr juce::uint32 kHeaderLines = 0x33ffffff;
constexpr juce::uint32 kSortArrow = 0x99000000;
constexpr int kHeaderRightMargin = 4;
constexpr int kHeaderTextX = 4;
constexpr float kArrowTopForwards = 0.35f;
constexpr float kArrowTopBackwards = 0.65f;
constexpr float kArrowWidthShare = 0.5f;
constexpr float kArrowOffset = 1.25f;
constexpr float kHeaderFontShare = 0.5f;
} // namespace

const juce::Colour CMapLookAndFeel::kBackColor(41, 43, 42);
const juce::Colour CMapLookAndFeel::kForeColor(220, 224, 223);

CMapLookAndFeel::CMapLookAndFeel()
{
    // Both lighter shades are brightened by kLighter; the back one marks pressed buttons, text
    // selection and highlighted menu items.
    const juce::Colour lighterBack = kBackColor.brighter(kLighter);
    const juce::Colour lighterFore = kForeColor.brighter(kLighter);
    setColour(juce::TextButton::buttonColourId, juce::Colours::transparentBlack);
    setColour(juce::TextButton::buttonOnColourId, lighterBack);
    setColour(juce::TextButton::textColourOnId, lighterFore);
    setColour(juce::TextButton::textColourOffId, kForeColor);
    setColour(juce::TextEditor::highlightColourId, lighterBack);
    setColour(juce::TooltipWindow::backgroundColourId, juce::Colour(kTooltipBack));
    setColour(juce::TooltipWindow::textColourId, kForeColor);
    setColour(juce::ScrollBar::thumbColourId, kForeColor);
    setColour(juce::ScrollBar::backgroundColourId, kBackColor);
    setColour(juce::ComboBox::backgroundColourId, kBackColor);
    setColour(juce::ComboBox::outlineColourId, kForeColor);
    setColour(juce::ComboBox::buttonColourId, kForeColor);
    setColour(juce::ComboBox::textColourId, kForeColor);
    setColour(juce::ListBox::backgroundColourId, kBackColor);
    setColour(juce::ListBox::outlineColourId, kForeColor);
    setColour(juce::ListBox::textColourId, kForeColor);
    setColour(juce::PopupMenu::textColourId, kForeColor);
    setColour(juce::PopupMenu::backgroundColourId, kBackColor);
    setColour(juce::PopupMenu::highlightedTextColourId, kForeColor);
    setColour(juce::PopupMenu::highlightedBackgroundColourId, lighterBack);
    setColour(juce::AlertWindow::backgroundColourId, kBackColor);
    setColour(juce::AlertWindow::textColourId, kForeColor);
    setColour(juce::AlertWindow::outlineColourId, kForeColor);
    setColour(juce::Slider::trackColourId, juce::Colour(kSliderTrack));
}

void CMapLookAndFeel::drawTickBox(juce::Graphics& g, juce::Component& component, int x, int y, int w, int h,
                                  bool ticked, bool, bool, bool)
{
    g.setColour(component.findColour(juce::ToggleButton::textColourId));
    // The outline is one pixel wide and the fill starts kTickInset pixels inside it, so a 15-pixel
    // box gets a 9 by 9 fill at offset 3.
    g.drawRect(x, y, w, h, 1);
    if (ticked)
        g.fillRect(x + kTickInset, y + kTickInset, w - 2 * kTickInset, h - 2 * kTickInset);
}

void CMapLookAndFeel::drawToggleButton(juce::Graphics& g, juce::ToggleButton& button, bool mouseOver,
                                       bool buttonDown)
{
    const int width = button.getWidth();
    const int height = button.getHeight();
    if (button.hasKeyboardFocus(true))
    {
        g.setColour(button.findColour(juce::TextEditor::focusedOutlineColourId));
        g.drawRect(0, 0, width, height, 1);
    }
    // The tick box shrinks with the button: a 24-pixel button gives a 12-pixel box at y 6, and a
    // button of 27 pixels or more caps it at 15.
    const int tick = std::min(height - kTickMargin, kTickMax);
    drawTickBox(g, button, kTickX, (height - tick) / 2, tick, tick, button.getToggleState(), button.isEnabled(),
                mouseOver, buttonDown);

    g.setColour(button.findColour(juce::ToggleButton::textColourId));
    // The font is 0.6 of the height, up to 15, so a 20-pixel button uses 12.
    g.setFont(std::min(kFontMax, static_cast<float>(height) * kFontShare));
    // Opacity is set after the tick box is drawn, so only the label is dimmed.
    if (!button.isEnabled())
        g.setOpacity(kDisabledOpacity);
    // The text starts kTextGap past the tick's size and may wrap to ten lines, each squeezed to no
    // less than 0.7 of its width.
    g.drawFittedText(button.getButtonText(), tick + kTextGap, kTextInsetY, width - tick - kTextRightMargin,
                     height - 2 * kTextInsetY, juce::Justification::centredLeft, kMaxLines, kMinHorizontalScale);
}

void CMapLookAndFeel::drawTableHeaderBackground(juce::Graphics& g, juce::TableHeaderComponent& header)
{
    // The whole header is filled first. Then come a one-pixel bottom line and a one-pixel divider
    // at each visible column's right edge, stopping above that line.
    g.fillAll(kBackColor);
    const int width = header.getWidth();
    const int height = header.getHeight();
    g.setColour(juce::Colour(kHeaderLines));
    g.fillRect(0, height - 1, width, 1);
    // getColumnPosition takes an index among the visible columns, so hidden columns get no
    // divider.
    for (int i = header.getNumColumns(true); --i >= 0;)
    {
        const juce::Rectangle<int> column = header.getColumnPosition(i);
        g.fillRect(column.getRight() - 1, 0, 1, height - 1);
    }
}

void CMapLookAndFeel::drawTableHeaderColumn(juce::Graphics& g, juce::TableHeaderComponent&,
                                            const juce::String& name, int, int width, int height, bool mouseOver,
                                            bool mouseDown, int flags)
{
    // A pressed column gets the plain back colour and a hovered one the lighter shade; otherwise
    // the header background shows.
    if (mouseDown)
        g.fillAll(kBackColor);
    else if (mouseOver)
        g.fillAll(kBackColor.brighter(kLighter));

    int right = width - kHeaderRightMargin;
    const bool forwards = (flags & juce::TableHeaderComponent::sortedForwards) != 0;
    const bool backwards = (flags & juce::TableHeaderComponent::sortedBackwards) != 0;
    if (forwards || backwards)
    {
        // Forwards puts the apex at 0.35 of the height above a base at 0.65, pointing up;
        // backwards swaps them, pointing down. For height 20: apex y 7, base y 13, width 10.
        const float top = static_cast<float>(height) * (forwards ? kArrowTopForwards : kArrowTopBackwards);
        const float bottom = static_cast<float>(height) - top;
        const float w = static_cast<float>(height) * kArrowWidthShare;
        // The triangle ends a quarter of its width left of the margin, and the name's space stops
        // at its left edge.
        const float x = static_cast<float>(right) - kArrowOffset * w;
        juce::Path arrow;
        arrow.addTriangle(x, bottom, x + w / 2.0f, top, x + w, bottom);
        g.setColour(juce::Colour(kSortArrow));
        g.fillPath(arrow);
        right = static_cast<int>(x);
    }

    g.setColour(kForeColor);
    g.setFont(juce::Font(static_cast<float>(height) * kHeaderFontShare, juce::Font::bold));
    g.drawFittedText(name, kHeaderTextX, 0, right - kHeaderTextX, height, juce::Justification::centredLeft, 1,
                     kMinHorizontalScale);
}
