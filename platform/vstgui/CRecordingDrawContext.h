#pragma once
#include <string>
#include <vector>

#include "COffscreenContext.h"

namespace VSTGUI
{
// An offscreen context that also writes down each drawing call as a line
// ("rect 0 0 10 10 1", "clip 0 0 5 5", ...), for tests that check what was
// drawn where.
class CRecordingDrawContext : public COffscreenContext
{
public:
    CRecordingDrawContext(CCoord width, CCoord height) : COffscreenContext(nullptr, width, height) {}

    std::vector<std::string> appels;

    void setClipRect(const CRect& clip) override;
    void drawLine(const CPoint& a, const CPoint& b) override;
    void drawPolygon(const CPoint* points, int count, CDrawStyle style) override;
    void drawRect(const CRect& r, CDrawStyle style) override;
    void drawEllipse(const CRect& r, CDrawStyle style) override;
    void drawString(const std::string& text, const CRect& r, CHoriTxtAlign align) override;
    void drawImage(const juce::Image& image, const CRect& dest, const CPoint& source, float opacity) override;

private:
    void Note(const std::string& quoi, const CRect& r, int extra);
};
} // namespace VSTGUI
