/*
 * Stores the pad's look as given and, when a cursor strip is present, sets the strip's transparent
 * key. Callers pass the cursor size before the travel, although the fields list travel first.
 */
#include "AJoystickStyle.h"

#include "CBitmap.h"
#include "ComponentConstants.h"

AJoystickStyle::AJoystickStyle(VSTGUI::CBitmap* background_, VSTGUI::CBitmap* cursor_, VSTGUI::CBitmap* stick_,
                               int width_, int height_, int originX_, int originY_, int cursorWidth_,
                               int cursorHeight_, int travelX_, int travelY_, int spare_)
    : background(background_), cursor(cursor_), stick(stick_), width(width_), height(height_), originX(originX_),
      originY(originY_), travelX(travelX_), travelY(travelY_), cursorWidth(cursorWidth_), cursorHeight(cursorHeight_),
      spare(spare_)
{
    if (cursor != nullptr)
        cursor->setTransparentColor(composants::kVertTransparent);
}
