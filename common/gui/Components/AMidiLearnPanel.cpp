/*
 * Builds and runs the MIDI-learn panel for one parameter. Each idle reads the assignment back from
 * the instrument with getState and redraws the children from it with showCtrlValue, so an edit
 * made through a menu or button is sent with assign and then confirmed by the next read.
 * Controller ids are plain numbers, while NRPN ids are kNrpnBase plus MSB times kByteCount plus
 * LSB, split again by Msb and Lsb. The panel owns its children through unique_ptr members declared
 * after their styles, so the styles are destroyed after the children that point at them.
 */
#include "AMidiLearnPanel.h"

#include <algorithm>
#include <cstdio>

#include "AButton.h"
#include "AChoice.h"
#include "ADisplay.h"
#include "ASlider.h"
#include "BitmapManager.h"
#include "CDrawContext.h"
#include "InstrumentInterface.h"
#include "MidiLearnLook.h"
#include "PopupLook.h"

using namespace midilearn;
using VSTGUI::CRect;

namespace
{
constexpr int kNrpnBase = ControlKeys::kNrpnOffset;
constexpr int kLastController = kControllerCount - 1;

// Places of the children in the panel.
const CRect kStatePlace{8, 28, 108, 48};
const CRect kClearPlace{133, 28, 197, 48};
// Each slider place is kSliderWidth by kSliderHeight: 230 - 208 = 22 wide and 89 - 28 = 61 high,
// so change both together.
const CRect kMinPlace{208, 28, 230, 89};
const CRect kMaxPlace{238, 28, 260, 89};
const CRect kNrpnPlace{8, 50, 21, 63};
const CRect kControllerPlace{8, 68, 99, 89};
const CRect kLsbPlace{108, 68, 199, 89};
// Texts painted by the panel, relative to its corner.
const CRect kLearningText{8, 8, 208, 28};
const CRect kMinText{208, 8, 238, 28};
const CRect kMaxText{233, 8, 263, 28};
const CRect kNrpnText{26, 44, 190, 70};

// The range sliders' look: a handle from (5, 1) to (16, 8) moving 52 pixels.
constexpr int kSliderWidth = 22;
constexpr int kSliderHeight = 61;
constexpr int kHandleLeft = 5;
constexpr int kHandleTop = 1;
constexpr int kHandleRight = 16;
constexpr int kHandleBottom = 8;
constexpr int kSliderTravel = 52;
constexpr int kContinuous = 0;
// Button images hold two frames (off, on) of the button's height.
constexpr int kFromBitmap = -1;

// The NRPN number of an id, from its MSB and LSB.
int Msb(int id) { return id >= kNrpnBase ? (id - kNrpnBase) / kByteCount : 0; }
// Ids below kNrpnBase, including negative ones, split as MSB 0 and LSB 0; kNrpnBase + 3 *
// kByteCount + 9 splits as MSB 3 and LSB 9.
int Lsb(int id) { return id >= kNrpnBase ? (id - kNrpnBase) % kByteCount : 0; }
// Folds any int into 0..kByteCount - 1 even when C++ % yields a negative remainder: Wrap(-1) is
// (-1 + kByteCount) % kByteCount, that is kByteCount - 1.
int Wrap(int value) { return ((value % kByteCount) + kByteCount) % kByteCount; }

// Converts a place given as corners into the left, top, width and height that setBounds takes.
void Place(AComponent& c, const CRect& r)
{
    c.setBounds(static_cast<int>(r.left), static_cast<int>(r.top), static_cast<int>(r.width()),
                static_cast<int>(r.height()));
}

// Shifts a panel-relative text rectangle by the drawing origin passed to paint.
CRect At(const CRect& r, int x, int y)
{
    return CRect(r.left + x, r.top + y, r.right + x, r.bottom + y);
}

// Gives item i the format applied to i; snprintf cuts a text at kTailleTexte - 1 characters.
void FillTexts(AChoiceStyle& style, const char* format, int count)
{
    char text[AChoiceStyle::kTailleTexte];
    for (int i = 0; i < count; ++i)
    {
        std::snprintf(text, sizeof text, format, i);
        style.setChoice(i, text);
    }
}
} // namespace

AMidiLearnPanel::AMidiLearnPanel(InstrumentInterface* instrument, int parameter, int minParameter, int maxParameter)
    : APanel(instrument->getGuiInterface(), instrument), instrument_(instrument), parameter_(parameter),
      minParameter_(minParameter), maxParameter_(maxParameter),
      name_(popups::copie(instrument->ParamName(parameter))), state_(kStateUnassigned),
      whiteStyle_(nullptr, static_cast<int>(kStatePlace.width()), static_cast<int>(kStatePlace.height()),
                  kTextSize, VSTGUI::kWhiteCColor, VSTGUI::kCenterText, 0),
      greyStyle_(nullptr, static_cast<int>(kStatePlace.width()), static_cast<int>(kStatePlace.height()),
                 kTextSize, kGreyText, VSTGUI::kCenterText, 0),
      clearStyle_(BitmapManager::getBitmap(kImageClearButton), kFromBitmap, kFromBitmap, nullptr, nullptr),
      nrpnStyle_(BitmapManager::getBitmap(kImageNrpnSwitch), kFromBitmap, kFromBitmap, nullptr, nullptr),
      sliderStyle_(BitmapManager::getBitmap(kImageSliderBack), BitmapManager::getBitmap(kImageSliderHandle),
                   kSliderWidth, kSliderHeight, kHandleRight, kHandleBottom, kHandleLeft, kHandleTop, kSliderTravel,
                   kContinuous, nullptr),
      controllerStyle_(kControllerCount, VSTGUI::kNormalFontSmall, kTextSize, 0, VSTGUI::kWhiteCColor,
                       VSTGUI::kBlackCColor, BitmapManager::getBitmap(kImageMenuBack)),
      msbStyle_(kByteCount, VSTGUI::kNormalFontSmall, kTextSize, 0, VSTGUI::kWhiteCColor, VSTGUI::kBlackCColor,
                BitmapManager::getBitmap(kImageMenuBack)),
      lsbStyle_(kByteCount, VSTGUI::kNormalFontSmall, kTextSize, 0, VSTGUI::kWhiteCColor, VSTGUI::kBlackCColor,
                BitmapManager::getBitmap(kImageMenuBack))
{
    // The menu texts are filled before build creates the menus on these styles.
    setBounds(0, 0, kPanelWidth, kPanelHeight);
    FillTexts(controllerStyle_, kControllerFormat, kControllerCount);
    FillTexts(msbStyle_, kMsbFormat, kByteCount);
    FillTexts(lsbStyle_, kLsbFormat, kByteCount);
    // getState must run before showCtrlValue, and build must run before it too, since
    // showCtrlValue dereferences every child.
    getState();
    build();
    showCtrlValue();
}

AMidiLearnPanel::~AMidiLearnPanel()
{
    // Unregisters the children before the unique_ptr members delete them after this body, so the
    // panel's list never holds freed components.
    removeAllComponents();
}

void AMidiLearnPanel::build()
{
    stateDisplay_ = std::make_unique<ADisplay>(&greyStyle_, kUnassignedText, false);
    Place(*stateDisplay_, kStatePlace);
    clearButton_ = std::make_unique<AButton>(&clearStyle_, instrument_);
    Place(*clearButton_, kClearPlace);
    clearButton_->setListener(this);
    minSlider_ = std::make_unique<ASlider>(&sliderStyle_, instrument_, minParameter_, false);
    Place(*minSlider_, kMinPlace);
    maxSlider_ = std::make_unique<ASlider>(&sliderStyle_, instrument_, maxParameter_, false);
    Place(*maxSlider_, kMaxPlace);
    nrpnSwitch_ = std::make_unique<AButton>(&nrpnStyle_, instrument_);
    Place(*nrpnSwitch_, kNrpnPlace);
    nrpnSwitch_->setListener(this);
    controllerMenu_ = std::make_unique<AChoice>(&controllerStyle_, this);
    Place(*controllerMenu_, kControllerPlace);
    msbMenu_ = std::make_unique<AChoice>(&msbStyle_, this);
    // The MSB menu shares the controller menu's place; showCtrlValue makes only one of them
    // visible at a time.
    Place(*msbMenu_, kControllerPlace);
    lsbMenu_ = std::make_unique<AChoice>(&lsbStyle_, this);
    Place(*lsbMenu_, kLsbPlace);
    for (AComponent* c : std::initializer_list<AComponent*>{stateDisplay_.get(), clearButton_.get(), minSlider_.get(),
                                                          maxSlider_.get(), nrpnSwitch_.get(), controllerMenu_.get(),
                                                          msbMenu_.get(), lsbMenu_.get()})
        addComponent(c);
}

void AMidiLearnPanel::getState()
{
    id_ = instrument_->getControlId(parameter_);
    // With no assignment, type_ keeps its previous value, so a later menu or switch edit starts
    // from that type.
    if (id_ >= 0)
    {
        type_ = instrument_->getControlType(parameter_);
        state_ = kStateAssigned;
    }
    else
        state_ = kStateUnassigned;
    // A negative id stays negative here, and the range is still read with it.
    id_ = std::min(id_, kMaxControlId);
    min_ = instrument_->getControlMin(type_, id_, parameter_);
    max_ = instrument_->getControlMax(type_, id_, parameter_);
}

void AMidiLearnPanel::showCtrlValue()
{
    // For type none the menus keep whatever visibility they had.
    if (type_ == cc || type_ == nrpn)
    {
        controllerMenu_->setVisible(type_ == cc);
        msbMenu_->setVisible(type_ == nrpn);
        lsbMenu_->setVisible(type_ == nrpn);
    }
    else if (type_ != none)
    {
        controllerMenu_->setVisible(false);
        msbMenu_->setVisible(false);
        lsbMenu_->setVisible(false);
    }

    if (state_ == kStateAssigned)
    {
        stateDisplay_->setStyle(&whiteStyle_);
        stateDisplay_->setText(kAssignedText);
    }
    else if (state_ == kStateUnassigned)
    {
        stateDisplay_->setStyle(&greyStyle_);
        stateDisplay_->setText(kUnassignedText);
    }
    else
    {
        stateDisplay_->setStyle(&whiteStyle_);
        stateDisplay_->setText(kOffText);
    }

    // For any type other than cc or nrpn the function returns here, so the sliders keep their old
    // values.
    if (type_ == nrpn)
    {
        lsbMenu_->setValue(static_cast<float>(Lsb(id_)));
        msbMenu_->setValue(static_cast<float>(Msb(id_)));
        nrpnSwitch_->setStatus(1);
    }
    else if (type_ == cc)
    {
        controllerMenu_->setValue(static_cast<float>(id_));
        nrpnSwitch_->setStatus(0);
    }
    else
        return;
    minSlider_->setValue(min_);
    maxSlider_->setValue(max_);
}

// Rereading on every tick lets an assignment learnt from incoming MIDI, or made elsewhere, replace
// what the panel shows.
void AMidiLearnPanel::idle()
{
    getState();
    showCtrlValue();
    APanel::idle();
}

void AMidiLearnPanel::assign()
{
    // Only type_ and id_ are sent; state_ is set locally by the caller and overwritten by the next
    // getState.
    instrument_->assignControl(type_, id_, parameter_);
    showCtrlValue();
}

void AMidiLearnPanel::choiceChanged(AChoice* choice, int value)
{
    if (choice == controllerMenu_.get())
    {
        id_ = std::clamp(value, 0, kLastController);
        state_ = kStateAssigned;
        type_ = cc;
    }
    else if (choice == msbMenu_.get())
    {
        // No assignment (a negative id) keeps LSB 0.
        const int lsb = id_ >= 0 ? id_ % kByteCount : 0;
        // A controller number below kByteCount carries over as the LSB, so controller 5 with MSB 2
        // chosen becomes kNrpnBase + 2 * kByteCount + 5.
        id_ = kNrpnBase + Wrap(value) * kByteCount + lsb;
        state_ = kStateAssigned;
        type_ = nrpn;
    }
    else if (choice == lsbMenu_.get())
    {
        // A controller number or no assignment has no MSB yet.
        id_ = kNrpnBase + Msb(id_) * kByteCount + Wrap(value);
        state_ = kStateAssigned;
        type_ = nrpn;
    }
    // Reached for any choice, so an unknown menu resends the current type and id.
    assign();
}

void AMidiLearnPanel::buttonPressed(AButton* button, int)
{
    if (button == nrpnSwitch_.get())
    {
        // The switch status is driven by showCtrlValue (1 for NRPN, 0 for controller), so a status
        // of 0 here means the current assignment is a controller.
        const bool toNrpn = nrpnSwitch_->getStatus() == 0;
        // No assignment (-1) becomes controller 0, or NRPN MSB 0 LSB 0, before conversion.
        id_ = std::max(id_, 0);
        // NRPN ids carry their offset: a controller number becomes the LSB
        // of MSB 0, and an NRPN keeps its LSB as the controller number.
        if (toNrpn && id_ < kNrpnBase)
            id_ += kNrpnBase;
        else if (!toNrpn && id_ >= kNrpnBase)
            id_ = std::min(Lsb(id_), kLastController);
        type_ = toNrpn ? nrpn : cc;
        state_ = kStateAssigned;
        assign();
    }
    else if (button == clearButton_.get())
    {
        instrument_->clearControl(parameter_);
        state_ = kStateUnassigned;
        showCtrlValue();
        // The clear button is lit only while pressed; buttonReleased puts it back to 0.
        clearButton_->setStatus(1);
    }
}

void AMidiLearnPanel::buttonReleased(AButton* button)
{
    if (button == clearButton_.get())
        clearButton_->setStatus(0);
}

void AMidiLearnPanel::close()
{
    if (instrument_->isLearningControl())
    {
        // Only while the instrument is learning: parameter_ becomes -1 and -1 is passed to
        // startLearningControl.
        parameter_ = -1;
        instrument_->startLearningControl(-1);
    }
}

void AMidiLearnPanel::paint(VSTGUI::CDrawContext* ctx, int x, int y)
{
    ctx->setFontColor(VSTGUI::kWhiteCColor);
    ctx->setFont(VSTGUI::CFontDesc{VSTGUI::kNormalFontSmall, kTextSize, VSTGUI::kPlainFace});
    ctx->drawString(kLearningLabel + name_, At(kLearningText, x, y), VSTGUI::kLeftText);
    ctx->drawString(kMinLabel, At(kMinText, x, y), VSTGUI::kLeftText);
    ctx->drawString(kMaxLabel, At(kMaxText, x, y), VSTGUI::kLeftText);
    ctx->drawString(kNrpnLabel, At(kNrpnText, x, y), VSTGUI::kLeftText);
    // Children are painted after the labels, so they draw over any overlap.
    APanel::paint(ctx, x, y);
}
