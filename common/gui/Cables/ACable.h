#pragma once
#include <string>

#include "AAssignableComponent.h"

struct ACableConnectorStyle;
class CableConnectionManager;
class InstrumentInterface;
namespace VSTGUI
{
class CBitmap;
}

// A jack drawn on a module panel: an output of the patch, or an input whose
// connection parameter holds the number of the output plugged into it.
// Cables are made by dragging from jack to jack (audio jacks only) or
// through the connection menus; the connection manager carries out both.
class ACable : public AAssignableComponent
{
public:
    // Kinds of jack, as bit flags.
    static constexpr int kAudio = 1;
    static constexpr int kTrigger = 2;
    static constexpr int kSync = 4;
    // The button word's right button and Shift: either opens the menu.
    static constexpr int kMenuButtons = 24;

    ACable(ACableConnectorStyle* style, InstrumentInterface* instrument, int parameter, const std::string& name,
           int kindFlags, bool assignable);

    // A possible drop target of the cable being dragged.
    virtual void setHighLight(bool highlighted);
    void setCatName(const std::string& name) { categoryName_ = name; }
    const std::string& getCatName() const { return categoryName_; }
    const std::string& getName() const { return name_; }
    int getParameter() const { return parameter_; }
    int getKindFlags() const { return kindFlags_; }
    bool isHighLighted() const { return highlighted_; }
    ACableConnectorStyle* getStyle() const { return style_; }
    // The jack's centre in root-panel coordinates.
    int centreX();
    int centreY();

    // A drag or release after a press on the jack moves or drops the cable.
    bool mouseDragged(int x, int y) override;
    bool mouseReleased(int x, int y) override;

protected:
    // The panel's background under the jack, since jacks are drawn with
    // transparency.
    void PeintFond(VSTGUI::CDrawContext* ctx, int x, int y);
    void DessineImage(VSTGUI::CBitmap* bitmap, VSTGUI::CDrawContext* ctx, int x, int y, int sourceY);
    void DessineSurbrillance(VSTGUI::CDrawContext* ctx, int x, int y, int inset);
    // Whether a press opens the menu rather than starting a drag.
    bool OuvreMenu(int buttons) const { return (buttons & kMenuButtons) != 0 || kindFlags_ != kAudio; }
    // A press on the jack: the connection menu, or the start of a cable drag.
    template <class Jack>
    bool PresseJack(Jack* jack, int x, int y, int buttons);
    // Cursor position in root-panel coordinates, as the manager takes it.
    int RacineX(int x) { return x + getAbsolutePosX(false); }
    int RacineY(int y) { return y + getAbsolutePosY(false); }

    InstrumentInterface* instrumentInterface_;
    CableConnectionManager* connectionManager_;
    ACableConnectorStyle* style_;
    int parameter_;
    std::string name_;
    std::string categoryName_;
    int kindFlags_;
    bool highlighted_ = false;
};
