#pragma once
#include "AWindow.h"

class AChoice;
class InstrumentInterface;

// The name and value of a control's parameter, and of its secondary
// parameter when it has one, read from the instrument at every paint.
class AControlPopup : public AWindow
{
public:
    static constexpr int kLargeur = 192;
    static constexpr int kHauteurDeuxLignes = 30;
    static constexpr int kHauteurTroisLignes = 43;

    AControlPopup(InstrumentInterface* instrument, long parameter, long secondary, AChoice* first = nullptr,
                  AChoice* second = nullptr);

    void paint(VSTGUI::CDrawContext* ctx, int x, int y) override;
    void valueChanged() { repaint(); }

private:
    InstrumentInterface* instrument_;
    long parameter_;
    long secondary_;
    AChoice* first_;
    AChoice* second_;
};
