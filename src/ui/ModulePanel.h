#pragma once
#include <memory>
#include <vector>

#include "APanel.h"
#include "ModuleFaces.h"

class ACableInput;
class ACableOutput;
class ALamp;
class ModifiableRack;
struct ACableConnectorStyle;
struct AKnobStyle;
struct ASwitchStyle;
namespace VSTGUI
{
class CBitmap;
}

// The face of one module in a rack slot, or the blank "Empty" panel of a
// slot: its background and title, the title strip that opens the rack's
// module menu, and what the rack needs to take it in and out of a slot.
// A panel is built once with its rack and kept for the rack's life; out of
// a slot it is not a child of the rack and its jacks are disabled, but its
// controls keep following their parameters.
//
// The panel owns everything it creates: the knobs and jacks it lists, and
// the switches and lamps it only adds to itself. GUI thread only.
class ModulePanel : public APanel
{
public:
    // Size, background and the strips of the one- and two-unit panels.
    struct Geometry
    {
        int width;
        int height;
        int background;
        int highlightX, highlightY, highlightWidth, highlightHeight;
        // The title strip that opens the menu: x in stripLeft..stripRight,
        // y in 0..stripBottom, both ends included.
        int stripLeft, stripRight, stripBottom;
        // Where the title bitmap goes, from the panel's corner.
        int titleLeft, titleTop, titleRight, titleBottom;
    };
    // The slot parameter of a panel that stands in no slot.
    static constexpr int kNoSlot = -1;

    ModulePanel(InstrumentInterface* instrument, const char* name, ModifiableRack* rack, const Geometry& geometry);
    ~ModulePanel() override;

    // The menu text; not copied.
    const char* getName() const { return name_; }
    int getSlotParameter() const { return slotParameter_; }
    void setSlotParameter(int parameter) { slotParameter_ = parameter; }

    virtual void plug() {}
    // Unplugs every input of the module and every signal input fed by its
    // outputs, through the connection manager.
    virtual void unplug();
    // Takes the listed knobs and jacks out of the connection manager and
    // the panel and deletes them.
    virtual void deleteComponents();
    virtual void enableCableConnectors(bool on);

    bool mousePressed(int x, int y, int buttons) override;
    void paintBack(VSTGUI::CDrawContext* ctx, VSTGUI::CRect& area, const VSTGUI::CPoint& offset,
                   unsigned char alpha) override;
    void paintForeground(VSTGUI::CDrawContext*, VSTGUI::CRect&, const VSTGUI::CPoint&, unsigned char) override {}

    const std::vector<AComponent*>& controls() const { return controls_; }
    const std::vector<ACableInput*>& inputs() const { return inputs_; }
    const std::vector<ACableOutput*>& outputs() const { return outputs_; }
    // The panel's switches and lamps, which are not listed.
    const std::vector<std::unique_ptr<AComponent>>& unlisted() const { return unlisted_; }
    VSTGUI::CBitmap* background() const { return background_; }
    VSTGUI::CBitmap* title() const { return title_; }

protected:
    void setBackground(int bitmap);
    void setTitle(int bitmap);
    // Builds the module's face for module index `i`: every row created,
    // placed and added (hidden jacks neither), and its jacks registered with
    // the connection manager under the face's categories.
    void buildFace(ModuleFaces::Module module, int i);
    // The looks a module makes itself (ModuleFaces::kOwnStyle...).
    virtual AKnobStyle* ownKnobStyle(int code);
    virtual ASwitchStyle* ownSwitchStyle(int code);
    virtual ACableConnectorStyle* ownConnectorStyle(int code);
    // The lamp the face built, if any.
    ALamp* lamp() const { return lamp_; }
    InstrumentInterface* instrument() const { return instrument_; }
    const Geometry& geometry() const { return geometry_; }

private:
    AKnobStyle* knobStyle(int style);
    ASwitchStyle* switchStyle(int style);
    ACableConnectorStyle* connectorStyle(int style);
    void Build(const ModuleFaces::Row& row, int i, const ModuleFaces::Face& face);
    void Show(AComponent* component, const ModuleFaces::Row& row);
    // Keeps a knob or jack of the lists below, which only point at it.
    template <typename Child>
    Child* Listed(std::unique_ptr<Child> child)
    {
        Child* shown = child.get();
        listed_.push_back(std::move(child));
        return shown;
    }

    InstrumentInterface* instrument_;
    Geometry geometry_;
    VSTGUI::CBitmap* background_ = nullptr;
    VSTGUI::CBitmap* title_ = nullptr;
    ModifiableRack* rack_;
    int slotParameter_ = kNoSlot;
    const char* name_;
    std::vector<std::unique_ptr<AComponent>> listed_; // owns what the three lists show
    std::vector<AComponent*> controls_;
    std::vector<ACableInput*> inputs_;
    std::vector<ACableOutput*> outputs_;
    std::vector<std::unique_ptr<AComponent>> unlisted_;
    std::unique_ptr<AComponent> highlight_;
    ALamp* lamp_ = nullptr;
};
