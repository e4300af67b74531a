#pragma once
#include <string>
#include <utility>
#include <vector>

#include "CColor.h"

namespace VSTGUI
{
class CBitmap;
}

// The look and the entries of a family of choices. Two forms: fixed texts
// (the value of entry i is i) or items, each a text with its own value.
// The style keeps its texts in storage of its own, so copies are deep and
// each frees only what it holds.
class AChoiceStyle
{
public:
    // Texts of the fixed form are at most this long (the count form's
    // empty texts are this size for the owner to fill).
    static constexpr int kTailleTexte = 64;

    AChoiceStyle() = default;
    // Fixed texts, copied from the caller's array (which stays the
    // caller's to free).
    AChoiceStyle(const char* const* texts, int count, int font, long size, long style, VSTGUI::CColor textColor,
                 VSTGUI::CColor disabledColor, VSTGUI::CBitmap* bitmap);
    // `count` empty fixed texts for the owner to fill with setChoice.
    AChoiceStyle(int count, int font, long size, long style, VSTGUI::CColor textColor, VSTGUI::CColor disabledColor,
                 VSTGUI::CBitmap* bitmap);
    // The items form, empty until addChoice.
    AChoiceStyle(int font, long size, long style, VSTGUI::CColor textColor, VSTGUI::CColor disabledColor,
                 VSTGUI::CBitmap* bitmap);

    // Items form only: appends (text, value); a negative value stands for
    // the item's position.
    void addChoice(const std::string& text, int value);
    // Fixed form: replaces text i (cut to kTailleTexte - 1 characters).
    void setChoice(int i, const std::string& text);

    // Empty outside 0..count - 1.
    std::string getChoice(int i) const;
    int getNbChoice() const;
    // The value of entry i; -1 outside the list.
    int getChoiceValue(int i) const;
    // The entry of a value; -1 when none has it.
    int lookupChoiceValue(int value) const;

    int font = 0;
    long size = 0;
    long style = 0;
    VSTGUI::CColor textColor;
    VSTGUI::CColor disabledColor;
    VSTGUI::CBitmap* bitmap = nullptr; // background, may be null

private:
    bool items_ = false;
    std::vector<std::string> texts_;
    std::vector<std::pair<std::string, int>> itemList_;
};
