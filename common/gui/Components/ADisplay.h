#pragma once
#include <string>

#include "AAssignableComponent.h"

struct ADisplayStyle;

// One line of text over the style's background.
class ADisplay : public AAssignableComponent
{
public:
    // Texts longer than this are cut.
    static constexpr size_t kTailleTexte = 255;

    ADisplay(ADisplayStyle* style, const char* text, bool assignable);

    void setText(const char* text);
    const std::string& getText() const { return text_; }
    ADisplayStyle* getStyle() const { return style_; }
    void setStyle(ADisplayStyle* style);
    void paint(VSTGUI::CDrawContext* ctx, int x, int y) override;

private:
    ADisplayStyle* style_;
    std::string text_;
};
