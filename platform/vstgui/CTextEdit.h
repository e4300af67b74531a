#pragma once
#include <memory>
#include <string>

#include "CColor.h"
#include "CControl.h"
#include "CDrawContext.h"

namespace juce
{
class TextEditor;
}

namespace VSTGUI
{
// A one-line text field. A left click gives it the frame's focus and the
// user edits a copy of the text: in the host's window in a JUCE text
// editor laid over the field, headless through the keys the frame passes
// on. Return, or the focus going elsewhere, keeps the edit and tells the
// listener when the text changed; Escape drops it.
class CTextEdit : public CControl
{
public:
    // The longest text kept, as callers read it into 256-byte buffers.
    static constexpr size_t kMaxText = 255;

    CTextEdit(const CRect& size, CControlListener* listener, long tag, const char* txt = nullptr,
              CBitmap* background = nullptr, long style = 0);
    ~CTextEdit() override;

    void setText(const char* txt);
    const char* getText() const { return text_.c_str(); }
    // Copies the text with its terminating zero into `txt` (kMaxText + 1 bytes).
    void getText(char* txt) const;
    void setFont(CFontId font) { font_ = font; }
    void setFontColor(const CColor& c) { fontColor_ = c; }
    const CColor& getFontColor() const { return fontColor_; }
    void setHoriAlign(CHoriTxtAlign align) { align_ = align; }

    void draw(CDrawContext* ctx) override;
    long onMouseDown(CPoint& where, const long& buttons) override;
    long onKeyDown(VstKeyCode& key) override;
    // Starts an edit of the text.
    void takeFocus() override;
    // Ends the edit under way, keeping it.
    void looseFocus() override;
    bool isEditing() const { return editing_; }
    // The text as edited so far.
    const std::string& getEditedText() const { return edited_; }

private:
    // Ends the edit: keeps the edited text or drops it.
    void EndEdit(bool keep);
    // Hands the focus back to the frame, which ends the edit through looseFocus.
    void GiveBackFocus(bool keep);

    std::string text_;
    std::string edited_;
    bool editing_ = false;
    bool keepOnLoss_ = true;
    CFontId font_ = kNormalFontSmall;
    CColor fontColor_ = kWhiteCColor;
    CHoriTxtAlign align_ = kCenterText;
    long style_;
    std::unique_ptr<juce::TextEditor> editor_;
};
} // namespace VSTGUI
