/*
 * A choice field that owns a COptionMenu built from its style's entries and keeps the selected
 * entry in an atomic. Parameter echoes, setValue and refresh all map a value to an entry through
 * entryOf and then call select. A pick in the menu arrives at valueChanged, which selects the
 * entry, tells the listener and writes the entry's value to the instrument. The constructor builds
 * the menu and registers as a parameter listener; the destructor unregisters and drops the menu.
 */
#include "AChoice.h"

#include <algorithm>

#include "AChoiceListener.h"
#include "AFrame.h"
#include "APanel.h"
#include "CBitmap.h"
#include "CDrawContext.h"
#include "COptionMenu.h"
#include "ComponentConstants.h"
#include "GuiInterface.h"
#include "InstrumentInterface.h"
#include "PopupLook.h"

namespace
{
// Entries whose text begins with this are shown disabled, without it.
constexpr const char* kPrefixeInactif = "-G";
// Must equal the length of kPrefixeInactif, since substr cuts exactly this many characters.
constexpr size_t kLongueurPrefixe = 2;
} // namespace

AChoice::AChoice(AChoiceStyle* style, AChoiceListener* listener, InstrumentInterface* instrument, int parameter)
    : style_(style), listener_(listener), instrument_(instrument), parameter_(parameter)
{
    buildMenu();
    changeParameterIndex();
}

AChoice::~AChoice()
{
    // Unregisters before the menu is dropped, so echoes stop reaching this choice.
    if (instrument_ != nullptr)
        if (GuiInterface* gui = instrument_->getGuiInterface())
            gui->removeParameterListener(parameter_, this);
    dropMenu();
}

void AChoice::dropMenu()
{
    if (menu_ == nullptr)
        return;
    // If the frame is still showing this menu, it is hidden before this choice gives up its own
    // reference.
    if (AFrame* f = getFrame())
        if (f->getShownMenu() == menu_)
            f->hideMenu(false);
    menu_->forget();
    menu_ = nullptr;
}

void AChoice::buildMenu()
{
    dropMenu();
    // The size given here is replaced by the absolute position at each press. This choice is the
    // menu's listener, so picks come back to valueChanged.
    menu_ = new VSTGUI::COptionMenu(VSTGUI::CRect(0, 0, width_, height_), this, 0);
    menu_->setNbItemsPerColumn(kEntreesParColonne);
    for (int i = 0; i < style_->getNbChoice(); ++i)
    {
        const std::string texte = style_->getChoice(i);
        // rfind from position 0 tests whether the text starts with the prefix. Disabled entries
        // are still added, so menu indices stay equal to style indices.
        if (texte.rfind(kPrefixeInactif, 0) == 0)
            menu_->addEntry(texte.substr(kLongueurPrefixe).c_str(), -1, VSTGUI::CMenuItem::kDisabled);
        else
            menu_->addEntry(texte.c_str());
    }
}

// An empty list gives entry 0. With items of values 10, 20 and 30, value 20.9 truncates to 20 and
// gives entry 1, while 25 finds nothing (-1) and is clamped to entry 0.
int AChoice::entryOf(float value) const
{
    const int n = style_->getNbChoice();
    if (n <= 0)
        return 0;
    return std::clamp(style_->lookupChoiceValue(static_cast<int>(value)), 0, n - 1);
}

void AChoice::select(int entry)
{
    // exchange returns the old entry, so a repaint is asked for only when the selection really
    // changes.
    if (selected_.exchange(entry, std::memory_order_acq_rel) != entry)
        repaint();
}

void AChoice::setParameter(int, float value)
{
    select(entryOf(value));
}

void AChoice::setValue(float value)
{
    select(entryOf(value));
}

void AChoice::refresh()
{
    if (instrument_ != nullptr)
        select(entryOf(instrument_->getParameter(parameter_)));
}

void AChoice::setStyle(AChoiceStyle* style)
{
    style_ = style;
    styleChanged();
}

void AChoice::styleChanged()
{
    buildMenu();
    repaint();
}

void AChoice::setParameterIndex(int index)
{
    // The old index is unregistered before the new one is registered by changeParameterIndex.
    if (instrument_ != nullptr)
        if (GuiInterface* gui = instrument_->getGuiInterface())
            gui->removeParameterListener(parameter_, this);
    parameter_ = index;
    changeParameterIndex();
}

void AChoice::changeParameterIndex()
{
    if (instrument_ == nullptr)
        return;
    if (GuiInterface* gui = instrument_->getGuiInterface())
        gui->addParameterListener(parameter_, this);
    refresh();
}

bool AChoice::mousePressed(int, int, int)
{
    if (!isEnabled())
        return false;
    AFrame* f = getFrame();
    if (f == nullptr)
        return true;
    const int x = getAbsolutePosX(false);
    const int y = getAbsolutePosY(false);
    // The menu is placed at the choice's absolute position at each press, so it follows the choice
    // if it has moved.
    menu_->setViewSize(VSTGUI::CRect(x, y, x + width_, y + height_));
    f->showMenu(menu_);
    return true;
}

void AChoice::valueChanged(VSTGUI::CControl* control)
{
    // The menu's value is the index of the picked entry.
    const int index = static_cast<int>(control->getValue());
    if (AFrame* f = getFrame())
        f->hideMenu(false);
    // An index outside the style's list is ignored, but the menu has already been hidden.
    if (index < 0 || index >= style_->getNbChoice())
        return;
    select(index);
    if (listener_ != nullptr)
        listener_->choiceChanged(this, index);
    if (instrument_ != nullptr)
        instrument_->setParameter(parameter_, static_cast<float>(style_->getChoiceValue(index)));
    repaint();
}

void AChoice::paint(VSTGUI::CDrawContext* ctx, int x, int y)
{
    VSTGUI::CRect r = rectangleA(x, y);
    paint(ctx, x, y, r);
}

void AChoice::paint(VSTGUI::CDrawContext* ctx, int x, int y, VSTGUI::CRect& clip)
{
    // Hidden choices may share their place with a shown one.
    if (!isVisible())
        return;
    const VSTGUI::CRect r = rectangleA(x, y);
    ctx->setFontColor(isEnabled() ? style_->textColor : style_->disabledColor);
    ctx->setFont(VSTGUI::CFontDesc{VSTGUI::kNormalFontSmall, static_cast<int>(style_->size),
                                   static_cast<int>(style_->style)});
    // The background is the style's bitmap if there is one, otherwise the panel's background, and
    // otherwise a black outline. Only the clip rectangle is repainted.
    if (style_->bitmap != nullptr)
        style_->bitmap->draw(ctx, clip, VSTGUI::CPoint(clip.left - x, clip.top - y));
    else if (APanel* p = popups::panneauDe(*this))
        p->paintBack(ctx, clip, VSTGUI::CPoint(clip.left - x + x_, clip.top - y + y_), composants::kAlphaOpaque);
    else
    {
        ctx->setFrameColor(VSTGUI::kBlackCColor);
        ctx->drawRect(r, VSTGUI::kDrawStroked);
    }
    // Shows the text of the current selection, centred.
    ctx->drawString(getStringValue(), r, VSTGUI::kCenterText);
}
