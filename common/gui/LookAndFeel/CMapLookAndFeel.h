#pragma once
#include <juce_gui_basics/juce_gui_basics.h>

// The one dark look of the plug-in's JUCE windows (alert boxes, file
// choosers, menus, tooltips, tables): JUCE's V3 look with the panel colours,
// plain square tick boxes and flat table headers.
class CMapLookAndFeel : public juce::LookAndFeel_V3
{
public:
    static const juce::Colour kBackColor;
    static const juce::Colour kForeColor;
    static constexpr juce::uint32 kTooltipBack = 0xff777779;
    static constexpr juce::uint32 kSliderTrack = 0xff808080;
    // Brightening of the lighter back and fore colours.
    static constexpr float kLighter = 0.4f;
    static constexpr int kScrollbarWidth = 14;

    CMapLookAndFeel();
    ~CMapLookAndFeel() override = default;

    int getDefaultScrollbarWidth() override { return kScrollbarWidth; }
    void drawToggleButton(juce::Graphics& g, juce::ToggleButton& button, bool mouseOver, bool buttonDown) override;
    void drawTableHeaderBackground(juce::Graphics& g, juce::TableHeaderComponent& header) override;
    void drawTableHeaderColumn(juce::Graphics& g, juce::TableHeaderComponent& header, const juce::String& name,
                               int columnId, int width, int height, bool mouseOver, bool mouseDown,
                               int flags) override;

    using juce::LookAndFeel_V3::drawTickBox;
    // A one-pixel square outline, filled inside (3 pixels in) when ticked.
    virtual void drawTickBox(juce::Graphics& g, juce::Component& component, int x, int y, int w, int h,
                             bool ticked, bool enabled, bool mouseOver, bool buttonDown);
};
