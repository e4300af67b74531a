#pragma once
#include "AComponent.h"

// A frame that shows a white outline while the pointer is over it.
class AHighlightCadre : public AComponent
{
public:
    void paint(VSTGUI::CDrawContext* ctx, int x, int y) override;
    bool mouseMoved(int x, int y) override;
    bool mouseExited() override;
    bool isHovered() const { return hovered_; }

private:
    bool hovered_ = false;
};
