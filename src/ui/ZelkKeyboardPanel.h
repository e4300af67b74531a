#pragma once
#include <array>

#include "AHitZoneListener.h"
#include "APanel.h"
#include "AParameterReceptor.h"
#include "IndexParametres.h"
#include "PageParts.h"
#include "PageRows.h"

class AComponent;
class ADisplay;
class AKnob;
struct AKnobStyle;
class ALamp;
class CableConnectionManager;
class ZelkGuiInterface;
class ZelkInterface;

// The bottom page of the content panel: the performance controls. The
// on-screen keyboard, the wheels, the two pads with their read-outs, the
// keyboard-follow zones, the global voice controls, the VCA envelopes, the
// three filter cutoffs with a lamp telling whether the filter's input holds
// a cable, the hidden keyboard trigger outputs and the about box's zone.
// Nothing is added, removed or moved after the build. GUI thread only: the
// editor passes echoes to the page at idle.
class ZelkKeyboardPanel : public APanel, public AParameterReceptor, public AHitZoneListener
{
public:
    // The connection parameters of filters 1 to 3's inputs, one lamp each.
    static constexpr std::array<int, 3> kFilterInputs = {
        IndexFiltre::kEntreeAudio(1), IndexFiltre::kEntreeAudio(2), IndexFiltre::kEntreeAudio(3)};
    // Every this many idle passes the pad read-outs are refreshed.
    static constexpr int kPadsEvery = 12;
    static constexpr int kAboutZone = 0;

    ZelkKeyboardPanel(ZelkInterface* facade, ZelkGuiInterface* gui);
    // Takes its controls out of the container and its jacks out of the
    // connection manager before freeing them.
    ~ZelkKeyboardPanel() override;

    void idle() override;
    // A filter input's connection changed: its lamp follows; the value is
    // read back from the facade.
    void setParameter(int index, float value) override;
    void setHighlight(float) override {}
    // The about box, whatever the zone.
    void ClicInZone(int zone) override;
    void updateFilterLeds();

    int getIdleCounter() const { return idleCounter_; }

private:
    // The page's controls, in the order they are added (their drawing
    // order).
    void build(ZelkGuiInterface* gui);
    void Add(AComponent* c);
    AKnob* KnobAt(AKnobStyle* style, const PageRows::Place& p);
    void BuildWheels();
    void BuildPads();
    void BuildEnvelopeSliders();
    void BuildFollowControls(AKnobStyle* knob);
    void BuildPlaySwitches();
    void BuildHiddenOutputs();
    std::array<ADisplay*, 4> BuildReadOuts();
    void BuildFilterLamps();
    void BuildVoiceControls(ZelkGuiInterface* gui);
    void FilterLamp(int filter);

    ZelkInterface* facade_;
    ZelkGuiInterface* gui_;
    CableConnectionManager* manager_;
    PageParts parts_;
    std::array<ALamp*, 3> lamps_{};
    int idleCounter_ = 0;
};
