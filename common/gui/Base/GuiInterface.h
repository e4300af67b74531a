#pragma once
#include <map>
#include <vector>

#include "ACableConnectorStyle.h"
#include "AButtonStyle.h"
#include "AChoiceStyle.h"
#include "ADisplayStyle.h"
#include "AKnobStyle.h"
#include "ASliderStyle.h"
#include "ASwitchStyle.h"

class AParameterReceptor;
class APanel;
class InstrumentInterface;

// The editor's registry of parameter listeners: widgets, panels and the cable
// manager register for the indices they show, and a change of an index is
// passed to each of them in the order they registered. It also holds the
// control looks, filled on first use by hooks a subclass overrides.
//
// The registry belongs to the editor's thread: registrations and broadcasts
// happen there only. Changes that arrive on other threads go through the
// editor's echo store, which the editor's idle broadcasts here.
class GuiInterface
{
public:
    GuiInterface() = default;
    virtual ~GuiInterface();
    GuiInterface(const GuiInterface&) = delete;
    GuiInterface& operator=(const GuiInterface&) = delete;

    virtual void CreateSliderStyles() {}
    virtual void CreateKnobStyles() {}
    virtual void CreateSwitchStyles() {}
    virtual void CreateConnectorStyles() {}
    virtual void CreateButtonStyles() {}
    virtual void CreateDisplayStyles() {}
    virtual void CreateChoiceStyles() {}

    virtual void setInstrumentInterface(InstrumentInterface* instrument) { instrument_ = instrument; }
    virtual InstrumentInterface* getInstrumentInterface() { return instrument_; }

    // The editor's content panel, the root of the widget tree: the cable
    // manager finds drop targets in it and switches its auto-scroll.
    void setPanel(APanel* panel) { panel_ = panel; }
    APanel* getPanel() const { return panel_; }

    virtual void setParameter(int index, float value);
    virtual void setIntParameter(int index, int value);
    virtual void setHighlight(int index, float value);

    // Style i of a table, creating the table on first use. Callers ask only
    // for styles that exist.
    virtual ASliderStyle* GetSliderStyle(int i);
    virtual AKnobStyle* GetKnobStyle(int i);
    virtual ASwitchStyle* GetSwitchStyle(int i);
    virtual ACableConnectorStyle* GetConnectorStyle(int i);
    virtual AButtonStyle* GetButtonStyle(int i);
    virtual ADisplayStyle* GetDisplayStyle(int i);
    virtual AChoiceStyle* GetChoiceStyle(int i);

    // After every registration of the same index; no duplicate check.
    void addParameterListener(int index, AParameterReceptor* receptor);
    // Removes one registration of the pair, the earliest; none: nothing.
    void removeParameterListener(int index, AParameterReceptor* receptor);

    // Registrations of an index, counting repeats.
    int NbrReceptors(int index) const;

protected:
    // The tables, for the style hooks of subclasses.
    std::vector<ASliderStyle> sliderStyles_;
    std::vector<AKnobStyle> knobStyles_;
    std::vector<ASwitchStyle> switchStyles_;
    std::vector<ACableConnectorStyle> connectorStyles_;
    std::vector<AButtonStyle> buttonStyles_;
    std::vector<ADisplayStyle> displayStyles_;
    std::vector<AChoiceStyle> choiceStyles_;

private:
    template <typename Appel>
    void Diffuse(int index, Appel appel);
    void Compacte();

    // Per index, the receptors in registration order. A receptor removed
    // while a broadcast runs (a receptor unregistering itself or a
    // neighbour from inside its call) leaves a null that the broadcast
    // skips and that is swept when the outermost broadcast ends.
    std::map<int, std::vector<AParameterReceptor*>> receptors_;
    int profondeurDiffusion_ = 0;
    bool aCompacter_ = false;
    InstrumentInterface* instrument_ = nullptr;
    APanel* panel_ = nullptr;
};
