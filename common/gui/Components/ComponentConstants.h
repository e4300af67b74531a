#pragma once
#include <cstdint>

#include "CColor.h"

// Timings, limits and colours shared by the controls. Times are
// milliseconds of getTimeMillis.
namespace composants
{
// A pointer resting longer than this shows the control's value popup.
constexpr std::int64_t kDelaiSurvolMs = 1000;
// A button entered this soon after another hid its name shows its own at once.
constexpr std::int64_t kDelaiPassageBoutonMs = 49;
// A lit lamp stays lit at least this long after its last non-zero state.
constexpr std::int64_t kDureeMinLampeMs = 100;
// A spring-back knob glides back to its rest value in this time.
constexpr std::int64_t kDureeRetourMs = 200;
constexpr float kValeurRepos = 0.5f;

// Popups open left of a control whose absolute x reaches this, above it
// from this absolute y (buttons: their own x limit).
constexpr int kLimitePopupX = 501;
constexpr int kLimitePopupBoutonX = 701;
constexpr int kLimitePopupY = 401;

// Drag ranges in pixels for the whole value range, normal and fine.
constexpr double kCourseNormale = 128.0;
constexpr double kCourseFine = 2000.0;
// One wheel notch moves a continuous control by this much of its range.
constexpr float kPasMolette = 0.0625f;

// Outline colours of the highlight indices 0..3.
constexpr VSTGUI::CColor kCouleursSurbrillance[] = {
    {255, 0, 0, 255}, {255, 255, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}};
constexpr int kNbrSurbrillances = 4;
constexpr int kSansSurbrillance = -1;

// Pure green, the transparent key of every filmstrip.
constexpr VSTGUI::CColor kVertTransparent = VSTGUI::kGreenKeyCColor;

// Alpha of the dimming layer drawn over an overlay.
constexpr unsigned char kAlphaOpaque = 255;
constexpr unsigned char kAlphaVoile = 128;
} // namespace composants
