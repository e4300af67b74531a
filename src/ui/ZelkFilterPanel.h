#pragma once
#include <array>
#include <memory>

#include "ACableConnectorStyle.h"
#include "AKnobStyle.h"
#include "AParameterReceptor.h"
#include "Panel2U.h"

class AKnob;
class ZelkInterface;

// The face of filter `index` (0 to 2). A filter runs in one of four types,
// each with its background and its own set of knobs, and with one of the
// two modulation inputs that share a place: the panel follows the type
// parameter and shows the type's controls. A click on the type strip steps
// the type; only that click unplugs the input the new type hides, so a
// type arriving with a preset or from the host leaves the loaded cables
// alone. Hovering over the title or the type strip draws a frame round it.
//
// The panel owns its looks and knobs; the jacks are listed as in every
// module panel. Type echoes reach it on the editor's thread, at idle.
class ZelkFilterPanel : public Panel2U, public AParameterReceptor
{
public:
    ZelkFilterPanel(ZelkInterface* instrument, int index, const char* name, ModifiableRack* rack);

    // Shows type `type` (0 to 3); any other value shows only the fixed
    // jacks and no background.
    void typeChanged(int type);
    int getType() const { return type_; }

    void setParameter(int index, float value) override;
    void setHighlight(float) override {}

    bool mousePressed(int x, int y, int buttons) override;
    bool mouseMoved(int x, int y) override;
    bool mouseExited() override;
    void paint(VSTGUI::CDrawContext* ctx, int x, int y) override;
    void paint(VSTGUI::CDrawContext* ctx, int x, int y, VSTGUI::CRect& area) override;
    void paintBack(VSTGUI::CDrawContext* ctx, VSTGUI::CRect& area, const VSTGUI::CPoint& offset,
                   unsigned char alpha) override;

    bool isTitleHovered() const { return titleHover_; }
    bool isTypeStripHovered() const { return typeHover_; }
    AKnob* cutoffKnob() const { return cutoff_.get(); }
    AKnob* resonanceKnob() const { return resonance_.get(); }
    AKnob* typeKnob() const { return typeKnob_.get(); }
    AKnob* gainKnob() const { return gain_.get(); }

protected:
    ACableConnectorStyle* ownConnectorStyle(int code) override;

private:
    // The jacks as the face lists them.
    enum Jack
    {
        kInput,
        kFrequencyModulation1,
        kFrequencyModulation2,
        kFrequencyModulation3,
        kResonanceModulation,
    };
    void Hide();

    ZelkInterface* zelk_;
    int index_;
    int type_ = -1;
    bool titleHover_ = false;
    bool typeHover_ = false;
    AKnobStyle cutoffStyle_;
    AKnobStyle resonanceStyle_;
    AKnobStyle sevenWayStyle_;
    AKnobStyle twoWayStyle_;
    AKnobStyle gainStyle_;
    ACableConnectorStyle jackStyle_;
    ACableConnectorStyle modulationStyle_;
    std::array<VSTGUI::CBitmap*, 4> backgrounds_{};
    std::unique_ptr<AKnob> cutoff_;
    std::unique_ptr<AKnob> resonance_;
    std::unique_ptr<AKnob> typeKnob_;
    std::unique_ptr<AKnob> gain_;
    std::unique_ptr<AComponent> titleFrame_;
};
