/*
 * Turns a module's ModuleFaces rows into a live panel and handles its life in a rack slot.
 * buildFace sets the background and title for module index i, then Build makes each row's control:
 * knobs and jacks are owned by listed_ and reached through controls_, inputs_ and outputs_, while
 * switches and lamps are owned by unlisted_. Jacks are registered with the connection manager as
 * they are built, and deleteComponents unregisters them before freeing them. A click on the title
 * strip opens the rack's module menu.
 */
#include "ModulePanel.h"

#include "ACableInput.h"
#include "ACableOutput.h"
#include "AHighlightCadre.h"
#include "AKnob.h"
#include "ALamp.h"
#include "AModulationInput.h"
#include "ASwitch.h"
#include "BitmapManager.h"
#include "CableConnectionManager.h"
#include "CBitmap.h"
#include "ControlArguments.h"
#include "GuiInterface.h"
#include "InstrumentInterface.h"
#include "ModifiableRack.h"

using namespace ControlArguments;

namespace
{
// Knobs are bound without a secondary parameter and may be learnt.
} // namespace

ModulePanel::ModulePanel(InstrumentInterface* instrument, const char* name, ModifiableRack* rack,
                         const Geometry& geometry)
    : instrument_(instrument), geometry_(geometry), rack_(rack), name_(name)
{
    setBackground(geometry.background);
    setBounds(0, 0, geometry.width, geometry.height);
    // The hover frame is owned by highlight_, not listed_, so deleteComponents leaves it on the
    // panel.
    highlight_ = std::make_unique<AHighlightCadre>();
    highlight_->setBounds(geometry.highlightX, geometry.highlightY, geometry.highlightWidth,
                          geometry.highlightHeight);
    addComponent(highlight_.get());
}

ModulePanel::~ModulePanel()
{
    // Jacks leave the connection manager here, before the member vectors that own them are
    // destroyed.
    deleteComponents();
}

void ModulePanel::setBackground(int bitmap)
{
    background_ = BitmapManager::getBitmap(bitmap);
}

void ModulePanel::setTitle(int bitmap)
{
    title_ = bitmap == ModuleFaces::kNoTitle ? nullptr : BitmapManager::getBitmap(bitmap);
}

// A panel with no looks of its own returns null for every code; subclasses whose rows use
// kOwnStyleA or kOwnStyleB override these three.
AKnobStyle* ModulePanel::ownKnobStyle(int)
{
    return nullptr;
}

ASwitchStyle* ModulePanel::ownSwitchStyle(int)
{
    return nullptr;
}

ACableConnectorStyle* ModulePanel::ownConnectorStyle(int)
{
    return nullptr;
}

AKnobStyle* ModulePanel::knobStyle(int style)
{
    // Negative numbers are the module's own looks, so a knob row with style -2 (kOwnStyleB) calls
    // ownKnobStyle(-2); zero and up index the GUI interface's shared knob styles.
    return style < 0 ? ownKnobStyle(style) : instrument_->getGuiInterface()->GetKnobStyle(style);
}

ASwitchStyle* ModulePanel::switchStyle(int style)
{
    return style < 0 ? ownSwitchStyle(style) : instrument_->getGuiInterface()->GetSwitchStyle(style);
}

ACableConnectorStyle* ModulePanel::connectorStyle(int style)
{
    return style < 0 ? ownConnectorStyle(style) : instrument_->getGuiInterface()->GetConnectorStyle(style);
}

void ModulePanel::Show(AComponent* component, const ModuleFaces::Row& row)
{
    // A hidden row's control is still made and, if it is a jack, still registered; it is only
    // never placed or added.
    if (row.x == ModuleFaces::kHidden)
        return;
    component->setLocation(row.x, row.y);
    addComponent(component);
}

void ModulePanel::Build(const ModuleFaces::Row& row, int i, const ModuleFaces::Face& face)
{
    CableConnectionManager* manager = instrument_->getConnectionManager();
    // For example, number 40 with stride 4 binds module 2 to parameter 48.
    const int number = row.Number(i);
    switch (row.kind)
    {
    case ModuleFaces::kKnob:
        controls_.push_back(Listed(std::make_unique<AKnob>(knobStyle(row.style), instrument_, number, kNoSecondary,
                                                           kLearnable)));
        Show(controls_.back(), row);
        break;
    case ModuleFaces::kSwitch:
        // Switches are owned only by unlisted_, so no control or jack list holds them.
        unlisted_.push_back(std::make_unique<ASwitch>(switchStyle(row.style), instrument_, number, kLearnable));
        Show(unlisted_.back().get(), row);
        break;
    case ModuleFaces::kLamp:
    {
        auto lamp = std::make_unique<ALamp>(switchStyle(row.style));
        // lamp_ keeps the last lamp row built, which subclasses read through lamp().
        lamp_ = lamp.get();
        unlisted_.push_back(std::move(lamp));
        Show(lamp_, row);
        break;
    }
    case ModuleFaces::kInput:
    case ModuleFaces::kModulationInput:
    {
        // A modulation input also takes its amount parameter, Amount(i); both kinds are kept as
        // ACableInput in inputs_.
        ACableInput* input = Listed(
            row.kind == ModuleFaces::kInput
                ? std::make_unique<ACableInput>(connectorStyle(row.style), instrument_, number, row.name, row.jackKind)
                : std::make_unique<AModulationInput>(connectorStyle(row.style), instrument_, number, row.Amount(i),
                                                     row.name, row.jackKind));
        inputs_.push_back(input);
        Show(input, row);
        // A jack whose row has registered false, or one built without a manager, stays out of the
        // connection menus; a numbered face registers module 2 under a category ending in 3.
        if (row.registered && manager != nullptr)
            manager->registerInputConnector(input, face.Category(face.inputCategory, i));
        break;
    }
    case ModuleFaces::kOutput:
    {
        ACableOutput* output = Listed(
            std::make_unique<ACableOutput>(connectorStyle(row.style), instrument_, number, row.name, row.jackKind));
        outputs_.push_back(output);
        Show(output, row);
        if (row.registered && manager != nullptr)
            manager->registerOutputConnector(output, face.Category(face.outputCategory, i));
        // kNoFlavor leaves the output's flavor as it was constructed.
        if (row.flavor != ModuleFaces::kNoFlavor)
            output->setFlavor(row.flavor);
        break;
    }
    }
}

void ModulePanel::buildFace(ModuleFaces::Module module, int i)
{
    const ModuleFaces::Face& face = ModuleFaces::Get(module);
    setBackground(face.background);
    setTitle(face.Title(i));
    for (const ModuleFaces::Row& row : face.rows)
        Build(row, i, face);
}

void ModulePanel::unplug()
{
    CableConnectionManager* manager = instrument_->getConnectionManager();
    if (manager == nullptr)
        return;
    for (ACableInput* input : inputs_)
        manager->unplugInput(input->getParameter());
    for (ACableOutput* output : outputs_)
        manager->unplugOutput(output->getParameter());
}

void ModulePanel::enableCableConnectors(bool on)
{
    for (ACableInput* input : inputs_)
        input->setEnabled(on);
    for (ACableOutput* output : outputs_)
        output->setEnabled(on);
}

void ModulePanel::deleteComponents()
{
    // Jacks leave the connection manager before they go, so that no menu,
    // drag or drawn cable is left naming them.
    if (CableConnectionManager* manager = instrument_->getConnectionManager())
    {
        for (ACableInput* input : inputs_)
            manager->unregisterInputConnector(input);
        for (ACableOutput* output : outputs_)
            manager->unregisterOutputConnector(output);
    }
    // Only listed children leave the panel; switches, lamps and the hover frame stay its children.
    for (const auto& child : listed_)
        removeComponent(child.get());
    controls_.clear();
    inputs_.clear();
    outputs_.clear();
    listed_.clear();
}

bool ModulePanel::mousePressed(int x, int y, int buttons)
{
    const Geometry& g = geometry_;
    // Both ends count. With the one-unit strip of 11..49 by 0..17, a click at (49, 17) opens the
    // menu, and the click is consumed even without a rack.
    if (x >= g.stripLeft && x <= g.stripRight && y >= 0 && y <= g.stripBottom)
    {
        if (rack_ != nullptr)
            rack_->showMenu(slotParameter_, getAbsolutePosX(false), getAbsolutePosY(false));
        return true;
    }
    return APanel::mousePressed(x, y, buttons);
}

void ModulePanel::paintBack(VSTGUI::CDrawContext* ctx, VSTGUI::CRect& area, const VSTGUI::CPoint& offset,
                            unsigned char alpha)
{
    if (background_ != nullptr)
        background_->drawAlphaBlend(ctx, area, offset, alpha);
    // The title is drawn only with an area that starts at the panel's top.
    if (offset.y != 0 || title_ == nullptr)
        return;
    const Geometry& g = geometry_;
    // The title's rectangle is offset from the area's corner rather than the panel's, and it is
    // drawn without alpha.
    VSTGUI::CRect r(area.left + g.titleLeft, area.top + g.titleTop, area.left + g.titleRight,
                    area.top + g.titleBottom);
    title_->draw(ctx, r, VSTGUI::CPoint(0, 0));
}
