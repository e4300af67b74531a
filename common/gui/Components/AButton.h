#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "AComponent.h"

class AButtonListener;
class ANamePopup;
class InstrumentInterface;
struct AButtonStyle;

// A bitmap button showing a status frame; momentary buttons take status 1
// while held, others change status only when told (the listener decides).
// A named button shows its name after a second of hover, at once when the
// pointer comes from another button that just hid its name.
class AButton : public AComponent
{
public:
    AButton(AButtonStyle* style, InstrumentInterface* instrument);
    ~AButton() override;

    virtual void showControlPopup();
    virtual void hideControlPopup();

    void paint(VSTGUI::CDrawContext* ctx, int x, int y) override;
    void idle() override;
    bool mouseMoved(int x, int y) override;
    bool mousePressed(int x, int y, int buttons) override;
    bool mouseReleased(int x, int y) override;
    bool mouseExited() override;

    void setName(const std::string& name) { name_ = name; }
    void setAuto(bool momentary) { momentary_ = momentary; }
    void setLookOption(int look);
    void setStatus(int status);
    int getStatus() const { return status_; }
    void setListener(AButtonListener* listener) { listener_ = listener; }
    ANamePopup* getNamePopup() const { return popup_.get(); }

    // When any button last hid its name; 0 when none did since a name showed.
    static std::int64_t last_exited;

private:
    AButtonStyle* style_;
    InstrumentInterface* instrument_;
    int status_ = 0;
    AButtonListener* listener_ = nullptr;
    std::string name_;
    std::unique_ptr<ANamePopup> popup_;
    std::int64_t hoverStart_ = 0;
    bool momentary_ = false;
    int look_ = -1;
};
