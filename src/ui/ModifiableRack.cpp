/*
 * Shows a row of slot panels that follow the model's choice of module per slot. The subclass adds
 * the panels and calls start(), which disables every module's jacks, places panels to match the
 * model and listens to each slot parameter. showMenu fills the one shared menu from the model and
 * remembers the slot parameter it was opened for. valueChanged writes the chosen value through the
 * instrument. Follow is called at idle and on each parameter echo; when the model's version
 * changed, it rebuilds every slot through setModule, which moves panels with Take and Put.
 */
#include "ModifiableRack.h"

#include <cstring>

#include "AFrame.h"
#include "COptionMenu.h"
#include "CableConnectionManager.h"
#include "GuiInterface.h"
#include "InstrumentInterface.h"
#include "ModulePanel.h"
#include "RackModel.h"
#include "RackModules.h"

namespace
{
// Menu texts are copied into a buffer of this size, as the menu expects.
constexpr size_t kNameBuffer = 64;
// valueChanged never reads the tag back, because the rack listens to this one menu only.
constexpr long kMenuTag = 0;
} // namespace

// current_ starts with one null per slot, so the first Follow finds every slot empty and puts a
// panel in each.
ModifiableRack::ModifiableRack(InstrumentInterface* instrument, RackModel& model, int rack, int pitch)
    : instrument_(instrument), model_(model), rack_(rack),
      firstSlotParameter_(RackModules::Get(rack).firstSlotParameter), pitch_(pitch),
      menu_(new VSTGUI::COptionMenu(VSTGUI::CRect(0, 0, 0, 0), this, kMenuTag)),
      current_(size_t(RackModules::Get(rack).slotCount), nullptr)
{
}

ModifiableRack::~ModifiableRack()
{
    AFrame* frame = getFrame();
    // A menu still open on the frame is hidden before the menu itself is released.
    if (frame != nullptr && frame->getShownMenu() == menu_)
        frame->hideMenu(false);
    // The views are detached before the owned panels are freed, so the view list never points at a
    // freed panel.
    removeAllComponents();
    modules_.clear();
    empty_.clear();
    // Drops the reference that new took in the constructor.
    menu_->forget();
}

void ModifiableRack::addModule(std::unique_ptr<ModulePanel> panel)
{
    modules_.push_back(std::move(panel));
}

void ModifiableRack::addEmpty(std::unique_ptr<ModulePanel> panel)
{
    empty_.push_back(std::move(panel));
}

void ModifiableRack::start()
{
    // Jacks are disabled before Follow, which enables them again only on the panels it puts into
    // slots.
    for (const auto& panel : modules_)
        panel->enableCableConnectors(false);
    Follow();
    GuiInterface* gui = instrument_->getGuiInterface();
    // The listened range is firstSlotParameter_ up to firstSlotParameter_ + slotCount - 1; for
    // example 100 with 4 slots listens to 100 to 103.
    for (int slot = 0; slot < getSlotCount(); ++slot)
        gui->addParameterListener(firstSlotParameter_ + slot, this);
}

void ModifiableRack::showMenu(int parameter, int x, int y)
{
    menu_->removeAllEntry();
    char buffer[kNameBuffer];
    for (const RackModel::MenuEntry& entry : model_.Menu(rack_))
    {
        // Names longer than 63 characters are cut, and strncpy leaves no terminator on a cut name,
        // so the next line writes one.
        std::strncpy(buffer, entry.name.c_str(), kNameBuffer - 1);
        buffer[kNameBuffer - 1] = '\0';
        VSTGUI::CMenuItem* item = menu_->addEntry(buffer, -1, 0);
        if (!entry.enabled)
            item->setEnabled(false);
    }
    // Kept for valueChanged, which has only the control and not the slot.
    menuParameter_ = parameter;
    menu_->setViewSize(VSTGUI::CRect(x, y, x, y));
    if (AFrame* frame = getFrame())
        frame->showMenu(menu_);
}

void ModifiableRack::valueChanged(VSTGUI::CControl* control)
{
    if (AFrame* frame = getFrame())
        frame->hideMenu(false);
    // menuParameter_ stays -1 until a menu has opened. The panels do not change here: the model
    // takes the value first, and Follow shows it later.
    if (control != nullptr && menuParameter_ >= 0)
        instrument_->setParameter(menuParameter_, RackModel::MenuValue(int(control->getValue())));
}

void ModifiableRack::Take(int slot)
{
    // Taking from an empty slot does nothing.
    ModulePanel* panel = current_[size_t(slot)];
    if (panel == nullptr)
        return;
    removeComponent(panel);
    // Clearing the slot parameter keeps setModule from later finding this panel in its old slot.
    panel->setSlotParameter(ModulePanel::kNoSlot);
    panel->enableCableConnectors(false);
    current_[size_t(slot)] = nullptr;
}

void ModifiableRack::Put(int slot, ModulePanel* panel)
{
    current_[size_t(slot)] = panel;
    // Put expects the slot to have been emptied by Take first.
    panel->plug();
    panel->setLocation(pitch_ * slot, 0);
    panel->setSlotParameter(firstSlotParameter_ + slot);
    panel->enableCableConnectors(true);
    addComponent(panel);
}

void ModifiableRack::setModule(int slot, int module)
{
    if (slot < 0 || slot >= getSlotCount())
        return;
    const bool listed = module >= 0 && module < getModuleCount();
    ModulePanel* panel = listed ? getModule(module) : getEmpty(slot);
    // Nothing moves when the slot already shows this panel.
    if (current_[size_t(slot)] == panel)
        return;
    Take(slot);
    // For example, module A shows in slot 1 and setModule(3, A) is called. Slot 3 is emptied, from
    // is 1, slot 1 gets its Empty panel, and A goes into slot 3.
    const int from = panel->getSlotParameter() - firstSlotParameter_;
    if (from >= 0 && from < getSlotCount())
    {
        Take(from);
        Put(from, getEmpty(from));
    }
    Put(slot, panel);
    repaint();
}

void ModifiableRack::Follow()
{
    const unsigned version = model_.Version();
    // shown_ forces the first pass even when the version equals the initial 0.
    if (shown_ && version == shownVersion_)
        return;
    shown_ = true;
    shownVersion_ = version;
    for (int slot = 0; slot < getSlotCount(); ++slot)
        setModule(slot, model_.ModuleIn(rack_, slot));
    // Other jacks stand in the racks now: the connection menus are rebuilt.
    if (CableConnectionManager* manager = instrument_->getConnectionManager())
        manager->connectorListHasChanged();
}

void ModifiableRack::setParameter(int, float)
{
    // Index and value are ignored: the echo only prompts a comparison with the model's version.
    Follow();
}

void ModifiableRack::idle()
{
    Follow();
    APanel::idle();
}
