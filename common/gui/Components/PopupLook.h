#pragma once
#include <string>

#include "CRect.h"

namespace VSTGUI
{
class CDrawContext;
}

// The look the value popups share: a filled, outlined box and left-aligned
// black lines.
namespace popups
{
constexpr int kMargeGauche = 4;
constexpr int kMargeDroite = 8;

// The box from (x, y) to (x + width - 1, y + height - 1).
void dessineFond(VSTGUI::CDrawContext* ctx, int x, int y, int width, int height);
// One text line from (x + 4, top) to (x + width - 8, bottom); a popup's
// first line is bold.
void dessineLigne(VSTGUI::CDrawContext* ctx, const std::string& text, int x, int width, int top, int bottom,
                  bool bold = false);
// A text the instrument answered, copied at once (its buffer is reused by
// the next call); null reads as empty.
std::string copie(const char* text);
} // namespace popups

class AComponent;
class APanel;
class AWindow;

namespace popups
{
// The panel holding a control, or null.
APanel* panneauDe(AComponent& control);
// Puts `popup` beside `control` in the control's panel: right of it unless
// the control's absolute x reaches limitX, then left; below unless its
// absolute y reaches limitY, then above.
void place(AComponent& control, AWindow& popup, int limitX, int limitY);
} // namespace popups
