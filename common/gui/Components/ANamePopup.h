#pragma once
#include <string>

#include "AWindow.h"

// One line of text over a control: a button's name.
class ANamePopup : public AWindow
{
public:
    static constexpr int kLargeur = 100;
    static constexpr int kHauteur = 20;

    explicit ANamePopup(const std::string& text);

    void paint(VSTGUI::CDrawContext* ctx, int x, int y) override;
    const std::string& getText() const { return text_; }

private:
    std::string text_;
};
