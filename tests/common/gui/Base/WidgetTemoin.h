/*
 * Test doubles for the GUI base classes. A widget logs each mouse, wheel and focus event as one
 * line in a caller-owned vector of strings and gives a fixed answer. A panel counts its background
 * paints, and a window has an auto-hide answer fixed at construction. Tests read the log and the
 * counters to see which component an event reached and how often painting happened.
 */
#pragma once
#include <string>
#include <vector>

#include "APanel.h"
#include "AWindow.h"
#include "CDrawContext.h"

// A widget that writes each event it gets into a shared log and answers
// as told; paints a filled rectangle of its colour.
class WidgetTemoin : public AComponent
{
public:
    WidgetTemoin(const char* nom, std::vector<std::string>& journal, bool repond = true)
        : nom_(nom), journal_(journal), repond_(repond)
    {
    }
    void paint(VSTGUI::CDrawContext* ctx, int x, int y) override
    {
        ++peintures;
        ctx->setFillColor(couleur);
        ctx->drawRect(rectangleA(x, y), VSTGUI::kDrawFilled);
    }
    bool mousePressed(int x, int y, int) override { return Note("press", x, y); }
    bool mouseMoved(int x, int y) override { return Note("move", x, y); }
    bool mouseDragged(int x, int y) override { return Note("drag", x, y); }
    bool onWheel(int x, int y, float) override { return Note("wheel", x, y); }
    void focusGained() override
    {
        AComponent::focusGained();
        journal_.push_back(nom_ + " focus");
    }
    void focusLost() override
    {
        AComponent::focusLost();
        journal_.push_back(nom_ + " unfocus");
    }

    int peintures = 0;
    VSTGUI::CColor couleur{200, 10, 10, 255};

private:
    // Every mouse and wheel handler funnels here. A press at 3,4 on a widget named "a" logs "a
    // press 3,4", and the handler returns repond_, so the test decides whether the event counts as
    // handled.
    bool Note(const char* quoi, int x, int y)
    {
        journal_.push_back(nom_ + " " + quoi + " " + std::to_string(x) + "," + std::to_string(y));
        return repond_;
    }
    std::string nom_;
    // Held by reference, so the vector must outlive the widget.
    std::vector<std::string>& journal_;
    bool repond_;
};

// A panel that paints a plain background.
class PanneauFond : public APanel
{
public:
    void paintBack(VSTGUI::CDrawContext* ctx, VSTGUI::CRect& area, const VSTGUI::CPoint&, unsigned char) override
    {
        ++fonds;
        ctx->setFillColor(VSTGUI::CColor{10, 10, 200, 255});
        ctx->drawRect(area, VSTGUI::kDrawFilled);
    }
    int fonds = 0;
};

// A window whose auto-hide answer is set when it is built, true unless the test says otherwise.
class FenetreTemoin : public AWindow
{
public:
    explicit FenetreTemoin(bool autoHide = true) : autoHide_(autoHide) {}
    bool canAutoHide() override { return autoHide_; }

private:
    bool autoHide_;
};
