/*
 * Holds a choice style's entries in one of two forms, chosen by the constructor and recorded in
 * items_: fixed texts, or items that each pair a text with a value. Every accessor branches on
 * that flag, and a mutator meant for the other form does nothing.
 */
#include "AChoiceStyle.h"

namespace
{
std::string Coupe(const std::string& t)
{
    // Cuts to kTailleTexte - 1 characters, that is 63 at most.
    return t.substr(0, AChoiceStyle::kTailleTexte - 1);
}
} // namespace

AChoiceStyle::AChoiceStyle(const char* const* texts, int count, int font_, long size_, long style_,
                           VSTGUI::CColor textColor_, VSTGUI::CColor disabledColor_, VSTGUI::CBitmap* bitmap_)
    : font(font_), size(size_), style(style_), textColor(textColor_), disabledColor(disabledColor_), bitmap(bitmap_)
{
    // A null array or a null entry gives an empty text, so the count of entries is kept.
    for (int i = 0; i < count; ++i)
        texts_.push_back(texts != nullptr && texts[i] != nullptr ? Coupe(texts[i]) : std::string());
}

// A negative count gives an empty list.
AChoiceStyle::AChoiceStyle(int count, int font_, long size_, long style_, VSTGUI::CColor textColor_,
                           VSTGUI::CColor disabledColor_, VSTGUI::CBitmap* bitmap_)
    : font(font_), size(size_), style(style_), textColor(textColor_), disabledColor(disabledColor_), bitmap(bitmap_),
      texts_(static_cast<size_t>(count > 0 ? count : 0))
{
}

AChoiceStyle::AChoiceStyle(int font_, long size_, long style_, VSTGUI::CColor textColor_,
                           VSTGUI::CColor disabledColor_, VSTGUI::CBitmap* bitmap_)
    : font(font_), size(size_), style(style_), textColor(textColor_), disabledColor(disabledColor_), bitmap(bitmap_),
      items_(true)
{
}

void AChoiceStyle::addChoice(const std::string& text, int value)
{
    // A negative value takes the item's position: adding ("a", -1), ("b", 10) and ("c", -1) gives
    // the values 0, 10 and 2. Duplicate values are kept.
    if (items_)
        itemList_.emplace_back(text, value < 0 ? static_cast<int>(itemList_.size()) : value);
}

void AChoiceStyle::setChoice(int i, const std::string& text)
{
    if (!items_ && i >= 0 && i < static_cast<int>(texts_.size()))
        texts_[static_cast<size_t>(i)] = Coupe(text);
}

std::string AChoiceStyle::getChoice(int i) const
{
    if (i < 0 || i >= getNbChoice())
        return std::string();
    return items_ ? itemList_[static_cast<size_t>(i)].first : texts_[static_cast<size_t>(i)];
}

int AChoiceStyle::getNbChoice() const
{
    return static_cast<int>(items_ ? itemList_.size() : texts_.size());
}

int AChoiceStyle::getChoiceValue(int i) const
{
    if (i < 0 || i >= getNbChoice())
        return -1;
    return items_ ? itemList_[static_cast<size_t>(i)].second : i;
}

int AChoiceStyle::lookupChoiceValue(int value) const
{
    // In the fixed form the value is the index itself and is returned unchecked; AChoice::entryOf
    // clamps it.
    if (!items_)
        return value;
    // A linear search, so with duplicate values the first item wins.
    for (size_t i = 0; i < itemList_.size(); ++i)
        if (itemList_[i].second == value)
            return static_cast<int>(i);
    return -1;
}
