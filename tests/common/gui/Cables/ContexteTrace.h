#pragma once
#include <string>
#include <vector>

#include "COffscreenContext.h"

// An offscreen context that writes down the strokes of a cable: each
// polyline and each single line with the pen's colour and width.
class ContexteTrace : public VSTGUI::COffscreenContext
{
public:
    struct Trait
    {
        bool polyligne;
        VSTGUI::CColor couleur;
        VSTGUI::CCoord largeur;
        int points;
    };

    ContexteTrace(VSTGUI::CCoord w = 400, VSTGUI::CCoord h = 300) : COffscreenContext(nullptr, w, h) {}

    std::vector<Trait> traits;

    void setFrameColor(const VSTGUI::CColor& c) override
    {
        couleur_ = c;
        COffscreenContext::setFrameColor(c);
    }
    void setLineWidth(VSTGUI::CCoord w) override
    {
        largeur_ = w;
        COffscreenContext::setLineWidth(w);
    }
    void drawPolygon(const VSTGUI::CPoint* points, int count, VSTGUI::CDrawStyle style) override
    {
        traits.push_back({true, couleur_, largeur_, count});
        COffscreenContext::drawPolygon(points, count, style);
    }
    void lineTo(const VSTGUI::CPoint& p) override
    {
        traits.push_back({false, couleur_, largeur_, 2});
        COffscreenContext::lineTo(p);
    }

private:
    VSTGUI::CColor couleur_;
    VSTGUI::CCoord largeur_ = 1;
};
