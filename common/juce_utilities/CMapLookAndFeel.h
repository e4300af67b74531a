#pragma once
#include <juce_gui_basics/juce_gui_basics.h>

// The look of the plug-in's JUCE dialogs (file choosers, question boxes, the
// MIDI-learn configuration dialogs): JUCE's flat V3 look with the dialog
// colours of the instrument's panels.
class CMapLookAndFeel : public juce::LookAndFeel_V3
{
public:
    CMapLookAndFeel();
    ~CMapLookAndFeel() override = default;

    // Panel colours, also read by the tests that check what the dialogs get.
    static constexpr juce::uint32 kBackground = 0xff2b2d31;
    static constexpr juce::uint32 kText = 0xffe8e6e1;
    static constexpr juce::uint32 kOutline = 0xff5a5e66;
    static constexpr juce::uint32 kButton = 0xff3c3f45;
    static constexpr juce::uint32 kHighlight = 0xffd08a2c;
};
