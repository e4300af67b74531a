#pragma once

namespace juce
{
class TooltipWindow;
}
class CMapLookAndFeel;

// JUCE's GUI layer for the plug-in: started for the first instance of the
// process and shut down after the last one, both on the host's main thread.
namespace JuceBootstrap
{
// A tooltip shows after the mouse rests this long.
constexpr int kTooltipDelayMs = 300;
// Message-loop slices that let the window system finish with a deleted window.
constexpr int kPeerSettleSlices = 3;
constexpr int kPeerSettleSliceMs = 2;

// The process's tooltip window and dialog look, or null.
juce::TooltipWindow* TooltipWindow();
CMapLookAndFeel* LookAndFeel();
// Whether the tooltip window watches the mouse: only while a dialog shows.
bool TooltipWindowAwake();
} // namespace JuceBootstrap

// Starts the GUI layer, creates the tooltip window and installs the dialog
// look as JUCE's default.
void juceInit();
// Removes the tooltip window and every top-level window left open, uninstalls
// and deletes the dialog look, and shuts the GUI layer down.
void juceTerminate();
// Lets the message loop run three short slices after a window was deleted.
void jucePostDeletePeerHandling();
