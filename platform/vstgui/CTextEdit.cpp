/*
 * A one-line text field that keeps a committed text_ and, while editing, a working copy edited_.
 * takeFocus starts the edit. In the host's window it overlays a JUCE TextEditor whose callbacks
 * return the focus; headless, onKeyDown edits the copy directly. EndEdit reads the editor back,
 * schedules the editor's deletion and commits the copy only when kept and changed. All stored text
 * is capped at kMaxText bytes on UTF-8 character boundaries.
 */
#include "CTextEdit.h"

#include <cstring>

#include <juce_gui_basics/juce_gui_basics.h>

#include "CBitmap.h"
#include "CFrame.h"
#include "VstKeyCode.h"

namespace VSTGUI
{
namespace
{
constexpr long kKeyUsed = 1;
constexpr long kKeyNotUsed = -1;
constexpr float kFontHeight = 12.0f;

bool IsContinuation(char c)
{
    // A UTF-8 continuation byte has the top two bits 10. It is never the start of a character.
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// At most kMaxText bytes, never cutting a character in two.
std::string Truncate(std::string s)
{
    if (s.size() <= CTextEdit::kMaxText)
        return s;
    size_t n = CTextEdit::kMaxText;
    // It steps back from the cut point while that byte continues a character. A two-byte character
    // at bytes 254 and 255 makes n 254, so the whole character is dropped.
    while (n > 0 && IsContinuation(s[n]))
        --n;
    s.resize(n);
    return s;
}

juce::Colour Juce(const CColor& c)
{
    return juce::Colour(c.red, c.green, c.blue, c.alpha);
}
} // namespace

CTextEdit::CTextEdit(const CRect& size, CControlListener* listener, long tag, const char* txt, CBitmap* background,
                     long style)
    : CControl(size, listener, tag, background), style_(style)
{
    setText(txt);
}

CTextEdit::~CTextEdit()
{
    if (editor_)
    {
        // The callbacks capture this, so they are cleared before the editor is destroyed with the
        // field.
        editor_->onReturnKey = nullptr;
        editor_->onEscapeKey = nullptr;
        editor_->onFocusLost = nullptr;
    }
}

void CTextEdit::setText(const char* txt)
{
    text_ = Truncate(txt != nullptr ? txt : "");
    setDirty(true);
}

void CTextEdit::getText(char* txt) const
{
    if (txt != nullptr)
        std::memcpy(txt, text_.c_str(), text_.size() + 1);
}

void CTextEdit::draw(CDrawContext* ctx)
{
    if (getBackground() != nullptr)
        getBackground()->draw(ctx, getViewSize());
    ctx->setFont(font_);
    ctx->setFontColor(fontColor_);
    ctx->drawString(editing_ ? edited_ : text_, getViewSize(), align_);
}

long CTextEdit::onMouseDown(CPoint&, const long& buttons)
{
    if (!(buttons & kLButton))
        return kMouseNotHandled;
    // Going through the frame lets the frame record the focus and call takeFocus itself. Without a
    // frame the edit starts directly.
    if (CFrame* frame = getFrame())
        frame->setFocusView(this);
    else
        takeFocus();
    return kMouseHandledNoFollow;
}

void CTextEdit::takeFocus()
{
    if (editing_)
        return;
    editing_ = true;
    // Each edit starts out keeping its text on a focus loss, unless Escape later says otherwise.
    keepOnLoss_ = true;
    edited_ = text_;
    setDirty(true);
    CFrame* frame = getFrame();
    juce::Component* window = frame != nullptr ? frame->getComposant() : nullptr;
    // Headless, the edit stays in edited_ and is driven by onKeyDown.
    if (window == nullptr)
        return;
    const CRect& r = getViewSize();
    editor_ = std::make_unique<juce::TextEditor>();
    editor_->setBounds(static_cast<int>(r.left), static_cast<int>(r.top), static_cast<int>(r.width()),
                       static_cast<int>(r.height()));
    editor_->setFont(juce::Font(kFontHeight));
    editor_->setColour(juce::TextEditor::textColourId, Juce(fontColor_));
    editor_->setColour(juce::TextEditor::backgroundColourId, juce::Colours::black);
    editor_->setText(juce::String::fromUTF8(text_.c_str()), false);
    // All the text is selected, so typing replaces it.
    editor_->selectAll();
    editor_->onReturnKey = [this] { GiveBackFocus(true); };
    editor_->onEscapeKey = [this] { GiveBackFocus(false); };
    editor_->onFocusLost = [this] { GiveBackFocus(true); };
    window->addAndMakeVisible(*editor_);
    editor_->grabKeyboardFocus();
}

void CTextEdit::looseFocus()
{
    EndEdit(keepOnLoss_);
    // The flag is reset after use, so an Escape on one edit does not drop the next.
    keepOnLoss_ = true;
}

void CTextEdit::GiveBackFocus(bool keep)
{
    keepOnLoss_ = keep;
    CFrame* frame = getFrame();
    // When the frame holds the focus, clearing it leads to looseFocus. Otherwise looseFocus is
    // called here so the edit still ends.
    if (frame != nullptr && frame->getFocusView() == this)
        frame->setFocusView(nullptr);
    else
        looseFocus();
}

void CTextEdit::EndEdit(bool keep)
{
    // This guard makes a second end, for example a focus loss after Return, a no-op.
    if (!editing_)
        return;
    editing_ = false;
    if (editor_)
    {
        edited_ = editor_->getText().toStdString();
        editor_->onReturnKey = nullptr;
        editor_->onEscapeKey = nullptr;
        editor_->onFocusLost = nullptr;
        // The edit may end inside one of the editor's own callbacks: it
        // goes once that has returned.
        juce::TextEditor* editor = editor_.release();
        editor->setVisible(false);
        juce::MessageManager::callAsync([editor] { delete editor; });
    }
    setDirty(true);
    // Text from the editor can be longer than kMaxText, so it is cut the same way as setText.
    const std::string nouveau = Truncate(edited_);
    // Nothing is reported when the edit is dropped or leaves the text unchanged.
    if (!keep || nouveau == text_)
        return;
    text_ = nouveau;
    valueChangedByUser();
}

long CTextEdit::onKeyDown(VstKeyCode& key)
{
    // In the host's window the JUCE editor takes the keys itself.
    if (!editing_ || editor_)
        return kKeyNotUsed;
    switch (key.virt)
    {
    case kVKeyReturn:
    case kVKeyEnter:
        GiveBackFocus(true);
        return kKeyUsed;
    case kVKeyEscape:
        GiveBackFocus(false);
        return kKeyUsed;
    case kVKeyBack:
        // Backspace drops continuation bytes and then the lead byte, removing one whole character.
        while (!edited_.empty() && IsContinuation(edited_.back()))
            edited_.pop_back();
        if (!edited_.empty())
            edited_.pop_back();
        setDirty(true);
        return kKeyUsed;
    default:
        break;
    }
    // Other control characters are not used, so the frame may pass them elsewhere.
    if (key.character < ' ')
        return kKeyNotUsed;
    const std::string c = juce::String::charToString(static_cast<juce::juce_wchar>(key.character)).toStdString();
    // A character that would push the text past kMaxText is dropped, but the key still counts as
    // used.
    if (edited_.size() + c.size() <= kMaxText)
        edited_ += c;
    setDirty(true);
    return kKeyUsed;
}
} // namespace VSTGUI
