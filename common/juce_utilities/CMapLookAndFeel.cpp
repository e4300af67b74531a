/*
 * Installs the dialog palette on JUCE's colour ids for alert boxes, windows, buttons, text
 * editors, labels and tooltips, so components drawn with this look pick it up.
 */
#include "CMapLookAndFeel.h"

CMapLookAndFeel::CMapLookAndFeel()
{
    const juce::Colour background(kBackground);
    const juce::Colour text(kText);
    setColour(juce::AlertWindow::backgroundColourId, background);
    setColour(juce::AlertWindow::textColourId, text);
    setColour(juce::AlertWindow::outlineColourId, juce::Colour(kOutline));
    setColour(juce::ResizableWindow::backgroundColourId, background);
    setColour(juce::DocumentWindow::textColourId, text);
    setColour(juce::TextButton::buttonColourId, juce::Colour(kButton));
    setColour(juce::TextButton::textColourOffId, text);
    // Text editors sit slightly brighter than the background, and the selection uses the highlight
    // colour at half opacity.
    setColour(juce::TextEditor::backgroundColourId, background.brighter(0.1f));
    setColour(juce::TextEditor::textColourId, text);
    setColour(juce::TextEditor::highlightColourId, juce::Colour(kHighlight).withAlpha(0.5f));
    setColour(juce::Label::textColourId, text);
    setColour(juce::TooltipWindow::backgroundColourId, background);
    setColour(juce::TooltipWindow::textColourId, text);
    setColour(juce::TooltipWindow::outlineColourId, juce::Colour(kOutline));
}
