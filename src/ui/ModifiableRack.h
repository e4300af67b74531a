#pragma once
#include <memory>
#include <vector>

#include "APanel.h"
#include "AParameterReceptor.h"
#include "CControlListener.h"

class ModulePanel;
class RackModel;
namespace VSTGUI
{
class COptionMenu;
}

// A row of slots, each showing one module panel or its "Empty" panel. Which
// module stands where is decided by the editor's `RackModel` as the slot
// parameters change, and the model makes the unplugging then; the rack is
// the view: at idle, and when a slot parameter's echo reaches it, it shows
// what the model holds. The module menu of a slot writes the slot
// parameter; the rack changes its panels only once the model has taken the
// new value.
//
// The rack owns its module panels, its "Empty" panels and its menu: it
// builds them all at construction and frees them when it goes. The
// instrument facade, its GUI interface and connection manager, and the
// model must outlive it. GUI thread only.
class ModifiableRack : public APanel, public VSTGUI::CControlListener, public AParameterReceptor
{
public:
    // `rack`: RackModules::kRack2U or kRack1U; the panel of slot n stands
    // at (n x pitch, 0).
    ModifiableRack(InstrumentInterface* instrument, RackModel& model, int rack, int pitch);
    ~ModifiableRack() override;

    // The menu's choice: writes the slot parameter of the slot whose menu
    // was opened.
    void valueChanged(VSTGUI::CControl* control) override;
    // Opens the module menu of the slot with slot parameter `parameter`,
    // its corner at (x, y) in root-panel coordinates: every module, those
    // standing in a slot disabled, then "Empty".
    virtual void showMenu(int parameter, int x, int y);
    // Shows `module` (its list number; outside the list: the slot's
    // "Empty" panel) in `slot`. A module standing in another slot moves
    // here and leaves that slot's "Empty" panel behind. Cables are the
    // model's business: nothing is unplugged here.
    virtual void setModule(int slot, int module);

    // A slot parameter's echo: the rack shows what the model now holds.
    void setParameter(int index, float value) override;
    void setHighlight(float) override {}
    void idle() override;

    int getModuleCount() const { return int(modules_.size()); }
    int getSlotCount() const { return int(current_.size()); }
    ModulePanel* getModule(int module) const { return modules_[size_t(module)].get(); }
    // The panel shown in a slot.
    ModulePanel* getShown(int slot) const { return current_[size_t(slot)]; }
    ModulePanel* getEmpty(int slot) const { return empty_[size_t(slot)].get(); }
    VSTGUI::COptionMenu* getMenu() const { return menu_; }
    int getMenuParameter() const { return menuParameter_; }

protected:
    // The subclass's constructor adds every module in list order and one
    // "Empty" panel per slot, then calls start().
    void addModule(std::unique_ptr<ModulePanel> panel);
    void addEmpty(std::unique_ptr<ModulePanel> panel);
    // Disables every module's jacks, shows what the model holds and
    // follows the slot parameters.
    void start();

private:
    // Shows what the model holds, when it changed since last shown.
    void Follow();
    void Take(int slot);
    void Put(int slot, ModulePanel* panel);

    InstrumentInterface* instrument_;
    RackModel& model_;
    const int rack_;
    const int firstSlotParameter_;
    const int pitch_;
    VSTGUI::COptionMenu* menu_;
    int menuParameter_ = -1;
    std::vector<std::unique_ptr<ModulePanel>> modules_;
    std::vector<ModulePanel*> current_; // shown in each slot, owned above
    std::vector<std::unique_ptr<ModulePanel>> empty_;
    unsigned shownVersion_ = 0;
    bool shown_ = false;
};
