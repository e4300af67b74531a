/*
 * Wraps each drawing call of the offscreen context. It first appends a text line to appels through
 * Note, then does the real drawing, so tests can check both the recorded calls and the pixels.
 */
#include "CRecordingDrawContext.h"

namespace VSTGUI
{
void CRecordingDrawContext::Note(const std::string& quoi, const CRect& r, int extra)
{
    // The line format is the name, then left top right bottom, then one extra number, all
    // separated by single spaces.
    appels.push_back(quoi + " " + std::to_string(r.left) + " " + std::to_string(r.top) + " " + std::to_string(r.right) +
                     " " + std::to_string(r.bottom) + " " + std::to_string(extra));
}

void CRecordingDrawContext::setClipRect(const CRect& clip)
{
    Note("clip", clip, 0);
    COffscreenContext::setClipRect(clip);
}

void CRecordingDrawContext::drawLine(const CPoint& a, const CPoint& b)
{
    // A line is recorded as the rectangle spanned by its two endpoints.
    Note("line", CRect(a.x, a.y, b.x, b.y), 0);
    COffscreenContext::drawLine(a, b);
}

void CRecordingDrawContext::drawPolygon(const CPoint* points, int count, CDrawStyle style)
{
    // Only the first and last points are recorded, with the point count as the extra number. With
    // no points a zero rectangle is written.
    Note("polygon", count > 0 ? CRect(points[0].x, points[0].y, points[count - 1].x, points[count - 1].y) : CRect(), count);
    COffscreenContext::drawPolygon(points, count, style);
}

void CRecordingDrawContext::drawRect(const CRect& r, CDrawStyle style)
{
    Note("rect", r, style);
    COffscreenContext::drawRect(r, style);
}

void CRecordingDrawContext::drawEllipse(const CRect& r, CDrawStyle style)
{
    Note("ellipse", r, style);
    COffscreenContext::drawEllipse(r, style);
}

void CRecordingDrawContext::drawString(const std::string& text, const CRect& r, CHoriTxtAlign align)
{
    // The text goes into the name, after a colon, and the extra number holds the alignment.
    Note("string:" + text, r, align);
    COffscreenContext::drawString(text, r, align);
}

void CRecordingDrawContext::drawImage(const juce::Image& image, const CRect& dest, const CPoint& source, float opacity)
{
    // The extra number is the source's y, which shows which filmstrip frame a control drew.
    Note("image", dest, static_cast<int>(source.y));
    COffscreenContext::drawImage(image, dest, source, opacity);
}
} // namespace VSTGUI
