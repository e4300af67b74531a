#pragma once
#include <atomic>
#include <memory>
#include <string>

#include "AComponent.h"
#include "AChoiceStyle.h"
#include "AParameterReceptor.h"
#include "CControlListener.h"

class AChoiceListener;
class InstrumentInterface;
namespace VSTGUI
{
class COptionMenu;
}

// A text field that opens a menu of its style's entries; optionally bound
// to a parameter, which then holds the chosen entry's value as a plain
// float. The selection is atomic: echoes may arrive on any thread and only
// store it and mark the choice for repaint.
class AChoice : public AComponent, public VSTGUI::CControlListener, public AParameterReceptor
{
public:
    // Entries per menu column.
    static constexpr long kEntreesParColonne = 24;

    AChoice(AChoiceStyle* style, AChoiceListener* listener, InstrumentInterface* instrument = nullptr,
            int parameter = -1);
    ~AChoice() override;

    virtual void valueChanged(VSTGUI::CControl* control) override;
    void setParameter(int index, float value) override;
    void setHighlight(float) override {}

    void paint(VSTGUI::CDrawContext* ctx, int x, int y) override;
    void paint(VSTGUI::CDrawContext* ctx, int x, int y, VSTGUI::CRect& clip) override;
    bool mousePressed(int x, int y, int buttons) override;
    bool controlModifierClicked(VSTGUI::CDrawContext*, VSTGUI::CControl*, long) override { return false; }

    // The selection for a value given by the owner, as an echo would.
    void setValue(float value);
    int getValue() const { return selected_.load(std::memory_order_acquire); }
    std::string getStringValue() const { return style_->getChoice(getValue()); }
    void setStyle(AChoiceStyle* style);
    void styleChanged();
    void setParameterIndex(int index);
    void changeParameterIndex();
    void refresh();
    VSTGUI::COptionMenu* getMenu() const { return menu_; }

private:
    void buildMenu();
    void dropMenu();
    // The entry of a value, held to the list.
    int entryOf(float value) const;
    void select(int entry);

    AChoiceStyle* style_;
    AChoiceListener* listener_;
    InstrumentInterface* instrument_;
    int parameter_;
    std::atomic<int> selected_{0};
    // The choice's own reference; the host frame takes another while the
    // menu shows.
    VSTGUI::COptionMenu* menu_ = nullptr;
};
