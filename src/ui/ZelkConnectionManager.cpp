/*
 * Keeps the editor's connection menus and joystick-pad read-outs in step with the instrument. It
 * listens to every rack slot parameter from construction to destruction, and any change to one has
 * the menus rebuilt. On request, updatePads turns the current audio-input connections into the
 * four pad names.
 */
#include "ZelkConnectionManager.h"

#include <array>
#include <cmath>
#include <string>

#include "ACableInput.h"
#include "ParamDefaults.h"
#include "ZelkGuiInterface.h"
#include "ZelkIndices.h"
#include "ZelkInterface.h"

namespace ZI = ZelkIndices;

ZelkConnectionManager::ZelkConnectionManager(ZelkInterface* facade, ZelkGuiInterface* gui)
    : CableConnectionManager(facade, gui), facade_(facade), gui_(gui)
{
    // The slot range is inclusive at both ends, and the destructor walks the same range so that
    // every registration is undone.
    for (int slot = kIndexPremierRack; slot <= kIndexDernierRack; ++slot)
        gui_->addParameterListener(slot, this);
}

ZelkConnectionManager::~ZelkConnectionManager()
{
    for (int slot = kIndexPremierRack; slot <= kIndexDernierRack; ++slot)
        gui_->removeParameterListener(slot, this);
}

void ZelkConnectionManager::valueChanged(VSTGUI::CControl* control)
{
    CableConnectionManager::valueChanged(control);
}

void ZelkConnectionManager::setParameter(int, float)
{
    // The index and value are ignored, because any slot change may swap the jacks that the menus
    // list.
    connectorListHasChanged();
}

void ZelkConnectionManager::setHighlight(float) {}

void ZelkConnectionManager::updatePads()
{
    std::array<std::string, ZI::kNbrPadOutputs> noms;
    // Ascending parameters: the highest input plugged into a pad names it.
    for (const auto& [parameter, input] : getAudioInputs())
    {
        const float v = facade_->getParameter(parameter);
        // Skips NaN and negative values, which mean no pad output, and any output past the last
        // pad.
        if (!(v >= 0.0f) || v >= float(ZI::kFirstPadOutput + ZI::kNbrPadOutputs))
            continue;
        // Example: a value of kFirstPadOutput + 2.7 truncates to pad 2, which the Pad2X read-out
        // shows. A later input on the same pad overwrites the name.
        const int pad = int(v) - ZI::kFirstPadOutput;
        if (pad >= 0)
            noms[size_t(pad)] = input->getName();
    }
    gui_->setPad1X(noms[0].c_str());
    gui_->setPad1Y(noms[1].c_str());
    gui_->setPad2X(noms[2].c_str());
    gui_->setPad2Y(noms[3].c_str());
}
