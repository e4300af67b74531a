#pragma once
#include <array>
#include <string>

#include "APanel.h"
#include "AParameterReceptor.h"
#include "InventaireSequenceur.h"
#include "PageParts.h"

struct ACableConnectorStyle;
class AComponent;
class AKickButton;
class AKnob;
struct AKnobStyle;
class ASwitch;
struct ASwitchStyle;
class AHighlightCadre;
class ALamp;
class CableConnectionManager;
class ZelkInterface;
namespace VSTGUI
{
class CBitmap;
}

// The top page of the content panel: the 8-step sequencer, the filter bank
// of the output buses, the delay, and one area shared by the chorus and the
// phaser, of which only the selected effect's controls are on the page.
// GUI thread only: the editor passes echoes (the effect selection among
// them) to the page at idle, so the group swap never runs on the thread
// that changed the selection.
class ZelkSequencerPanel : public APanel, public AParameterReceptor
{
public:
    // The effect selection: 0.5 or less the chorus, above the phaser.
    static constexpr int kEffectSelect = IndexBus::kSelecteurEffet;
    static constexpr int kChorusShown = 0;
    static constexpr int kPhaserShown = 1;
    static constexpr int kNoEffectShown = -1;
    static constexpr int kSteps = inventaireSequenceur::kSteps;

    explicit ZelkSequencerPanel(ZelkInterface* facade);
    // Takes its controls out of the container (shown or not) and its jacks
    // out of the connection manager before freeing them.
    ~ZelkSequencerPanel() override;

    void idle() override;
    bool mouseMoved(int x, int y) override;
    // A press on the effect's label switches the effect.
    bool mousePressed(int x, int y, int buttons) override;
    bool mouseExited() override;
    // The content panel's backdrop, then the shown effect's image.
    void paintBack(VSTGUI::CDrawContext* ctx, VSTGUI::CRect& area, const VSTGUI::CPoint& offset,
                   unsigned char alpha) override;
    // The effect selection: shows the chosen effect's group.
    void setParameter(int index, float value) override;
    void setHighlight(float) override {}

    int getEffectState() const { return effect_; }
    AHighlightCadre* getHighlightFrame() const { return frame_; }

private:
    // The looks the page makes for itself, kept by its parts.
    struct Looks
    {
        AKnobStyle* standard;
        AKnobStyle* rate;
        AKnobStyle* small;
        ASwitchStyle* vca1Bus;
        ASwitchStyle* vca2Bus;
        ASwitchStyle* tempoSync;
        ACableConnectorStyle* triggerJack;
        ASwitchStyle* smallA;
        ASwitchStyle* smallB;
    };

    // The page's controls, in the order they are added (their drawing
    // order).
    void build();
    Looks MakeLooks();
    void BuildStepKnobs(const Looks& l);
    void BuildFilterBank(const Looks& l);
    void BuildDelay(const Looks& l);
    void BuildChorus(const Looks& l);
    void BuildTriggerInputs(const Looks& l);
    void BuildStepSwitches(const Looks& l);
    void BuildStepLamps();
    void BuildHiddenOutputs(const Looks& l);
    void BuildSettings(const Looks& l);
    void BuildPhaser();
    void Add(AComponent* c);
    AKnob* KnobAt(AKnobStyle* style, const PageRows::Place& p);
    ASwitch* SwitchAt(ASwitchStyle* style, const PageRows::Place& p);
    AKickButton* KickAt(ASwitchStyle* style, const PageRows::Place& p);
    // Puts `c` in `group` at the place `order` gives `index`.
    static void Member(std::array<AComponent*, 7>& group, const int (&order)[7], int index, AComponent* c);
    void Show(const std::array<AComponent*, 7>& group);
    void Hide(const std::array<AComponent*, 7>& group);

    ZelkInterface* facade_;
    CableConnectionManager* manager_;
    VSTGUI::CBitmap* chorusImage_;
    VSTGUI::CBitmap* phaserImage_;
    AHighlightCadre* frame_ = nullptr;
    int effect_ = kNoEffectShown;
    PageParts parts_;
    // Each effect's type switch and knobs, in the order of kChorusOrder and
    // kPhaserOrder.
    std::array<AComponent*, 7> chorus_{};
    std::array<AComponent*, 7> phaser_{};
    std::array<ALamp*, kSteps> stepLamps_{};
    ALamp* sequencerLamp_ = nullptr;
    int shownStep_ = 0;
};
