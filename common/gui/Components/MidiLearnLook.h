#pragma once
#include "CColor.h"

// Sizes, images and texts of the MIDI-learn window and its panel.
namespace midilearn
{
// Images of the window.
constexpr int kImageSliderHandle = 99000;
constexpr int kImageSliderBack = 99001;
constexpr int kImageClearButton = 99002;
constexpr int kImageNrpnSwitch = 99003;
constexpr int kImageCloseButton = 99004;
constexpr int kImageWindowBack = 99005;
constexpr int kImageMenuBack = 99006;

constexpr int kPanelWidth = 272;
constexpr int kPanelHeight = 94;
// The panel sits at this place in the window; the window adds a border.
constexpr int kPanelX = 4;
constexpr int kPanelY = 16;
constexpr int kWindowExtraWidth = 8;
constexpr int kWindowExtraHeight = 20;
constexpr int kCloseButtonSize = 12;
constexpr int kCloseButtonRightInset = 16;
constexpr int kCloseButtonY = 2;
constexpr int kCloseImageSize = 13;
constexpr int kTitleWidth = 132;

// The window opens left of a control whose absolute x reaches this, above
// it from this absolute y.
constexpr int kOpenLeftFromX = 501;
constexpr int kOpenAboveFromY = 161;

// Assignment state of the panel.
constexpr int kStateOff = 0;
constexpr int kStateUnassigned = 1;
constexpr int kStateAssigned = 2;

// Menu sizes: controllers 0..119 (the rest are channel-mode messages),
// MSB and LSB 0..127.
constexpr int kControllerCount = 120;
constexpr int kByteCount = 128;
// The largest NRPN id: 128 + 127 * 128 + 127.
constexpr int kMaxControlId = 16511;

constexpr int kTextSize = 10;
constexpr int kTitleSize = 12;
constexpr VSTGUI::CColor kGreyText{128, 128, 128, 255};

constexpr const char* kAssignedText = "ASSIGNED";
constexpr const char* kUnassignedText = "UNASSIGNED";
constexpr const char* kOffText = "OFF";
constexpr const char* kControllerFormat = "Control #%d";
constexpr const char* kMsbFormat = "MSB #%d";
constexpr const char* kLsbFormat = "LSB #%d";
constexpr const char* kLearningLabel = "Learning:   ";
constexpr const char* kMinLabel = "Min";
constexpr const char* kMaxLabel = "Max";
constexpr const char* kNrpnLabel = "Use NRPN";
constexpr const char* kWindowTitle = "MIDI Control Setup";
} // namespace midilearn
