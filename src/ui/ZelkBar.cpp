/*
 * Builds the preset toolbar as a view container and routes its controls. The constructor places
 * each control from the placesBarre table and keeps pointers to the ones it updates later. Clicks
 * arrive in valueChanged, which offers each tag to the cable, preset and window handlers in turn
 * and passes the rest to the learn control and the menu decoder. Handlers that change banks or
 * names only raise the rebuildAll_, rebuildMenus_ and refreshButtons_ flags, and idle acts on
 * them. idle also polls the facade for MIDI activity, the modified mark and the preset tree's
 * change count.
 */
#include "ZelkBar.h"

#include <cstdio>
#include <cstring>

#include "AFrame.h"
#include "BitmapManager.h"
#include "CBitmap.h"
#include "CFrame.h"
#include "CHorizontalSlider.h"
#include "CKickButton.h"
#include "CMenuItem.h"
#include "CMovieBitmap.h"
#include "COnOffButton.h"
#include "COptionMenu.h"
#include "CTooltipSupport.h"
#include "GuiInterface.h"
#include "GuiUtilities.h"
#include "LearnDialogProvider.h"
#include "PlacesBarre.h"
#include "ToolbarTextEdit.h"
#include "ZelkGuiInterface.h"
#include "ZelkInterface.h"
#include "ZelkPanel.h"

using namespace VSTGUI;

const char* const ZelkBar::kPage1Tooltip = "Page 1";
const char* const ZelkBar::kPage2Tooltip = "Page 2";
const char* const ZelkBar::kPage3Tooltip = "Page 3";
const char* const ZelkBar::kPage4Tooltip = "Page 4";
const char* const ZelkBar::kSizeIncTooltip = "Increase window size";
const char* const ZelkBar::kSizeDecTooltip = "Decrease window size";
const char* const ZelkBar::kUpDownTooltip = "Preceding / Next preset";
const char* const ZelkBar::kMidiInputActivityTooltip = "MIDI input activity";
const char* const ZelkBar::kSavePresetTooltip = "Save preset";
const char* const ZelkBar::kImportPresetTooltip = "Import preset";
const char* const ZelkBar::kExportPresetTooltip = "Export preset";
const char* const ZelkBar::kBankDisplayTooltip = "Bank";
const char* const ZelkBar::kSubbankDisplayTooltip = "Sub-bank";
const char* const ZelkBar::kPresetDisplayTooltip = "Preset";
const char* const ZelkBar::kMidiChannelTooltip = "Input MIDI channel";
const char* const ZelkBar::kCableTensionTooltip = "Cable tension";
const char* const ZelkBar::kShowCablesTooltip = "Show / Hide cables";
const char* const ZelkBar::kCableNewtonTooltip = "Cable Newton";
const char* const ZelkBar::kFxFilterTooltip = "Filter";
const char* const ZelkBar::kFxDelayToltip = "Delay";
const char* const ZelkBar::kFxChorusTooltip = "Chorus";
const char* const ZelkBar::kSaveBankTooltip = "Save As";

// Entry 0 is All, then channels 1 to 16; the menu value equals the entry index, 17 entries in all.
const char* const ZelkBar::kMidiChannelNames[kMidiChannels] = {
    "All", " 1", " 2", " 3", " 4", " 5", " 6", " 7", " 8", " 9", "10", "11", "12", "13", "14", "15", "16"};
const char* const ZelkBar::kCableFilterNames[kCableFilters] = {
    "Show all cables",
    "Show red cables - VCO related",
    "Show yellow cables - VCF related",
    "Show green cables - Envelope related",
    "Show blue cables - VCA related",
    "Show white cables - Other"};
// Row 0 holds each filter's icon when off and row 1 when on, one column per menu entry.
const int ZelkBar::sCableMenuIcons[2][kCableFilters] = {{11000, 11100, 11200, 11300, 11400, 11500},
                                                         {11001, 11101, 11201, 11301, 11401, 11501}};

const char* const ZelkBar::kSeparator = "-";
const char* const ZelkBar::kNewBank = "New bank...";
const char* const ZelkBar::kNewSubBank = "New sub-bank...";
const char* const ZelkBar::kNewPreset = "New preset...";
const char* const ZelkBar::kDeleteBank = "Delete bank ";
const char* const ZelkBar::kDeleteSubBank = "Delete sub bank ";
const char* const ZelkBar::kDeletePreset = "Delete preset ";
// Prefixes a modified preset's name, so "Pad" shows as "* Pad".
const char* const ZelkBar::kModifiedFormat = "* %s";
const char* const ZelkBar::kRenameTitle = "Unable to rename";
const char* const ZelkBar::kRenameFactory = "You cannot rename factory presets";
const char* const ZelkBar::kRenameTaken = "This name is already taken. Please choose another one.";
const char* const ZelkBar::kRenameInvalid = "This name contains invalid characters";

namespace
{
CBitmap* Bitmap(int id)
{
    return BitmapManager::getBitmap(id);
}

// One button to build: its tag, its place in the strip, its bitmap id, its frame height and an
// optional tooltip (null for none).
struct Kick
{
    long tag;
    int place;
    int bitmap;
    CCoord imageHeight; // kOwnImageHeight: the bitmap's own
    const char* tooltip;
};
constexpr CCoord kOwnImageHeight = 0;
constexpr CCoord kPageImageHeight = 22;
constexpr CCoord kSizeImageHeight = 11;
// The page and size buttons' images.
constexpr int kBitmapPage1 = 9120;
constexpr int kBitmapPage2 = 9121;
constexpr int kBitmapPage3 = 9122;
constexpr int kBitmapPage4 = 9123;
constexpr int kBitmapSizeUp = 9125;
constexpr int kBitmapSizeDown = 9126;
// The MIDI lamp's image: two frames of ten rows.
constexpr int kLampFrames = 2;
constexpr CCoord kLampFrameHeight = 10;
constexpr long kEffectTags[] = {ZelkBar::kTagFxFilter, ZelkBar::kTagFxDelay, ZelkBar::kTagFxChorus};
} // namespace

// The background is retained here and released in the destructor. ListenToEffects comes last
// because its setParameter calls use the effect switches. The three flags start raised, so the
// first idle rebuilds menus, names and buttons.
ZelkBar::ZelkBar(const CRect& rect, CFrame* frame, CBitmap* background, ZelkInterface* facade, ZelkPanel* panel)
    : CViewContainer(rect), facade_(facade), learn_(this), panel_(panel), background_(background)
{
    if (background_ != nullptr)
        background_->remember();
    tooltips_ = std::make_unique<CTooltipSupport>(frame, kTooltipDelayMs);
    saveAsIcon_ = Bitmap(kSaveAsMenuIcon);
    menuIcon_ = Bitmap(kMenuIcon);

    AddKicks();
    AddFileButtons();
    buildMenuBanks();
    AddNameFields();
    AddMidiChannel();
    AddCableControls();
    AddEffectSwitches();
    CRect learnMenu = Place(placesBarre::kLearnMenu);
    CRect learnButton = Place(placesBarre::kLearnButton);
    learn_.create(learnMenu, learnButton, this, this, facade_->getControlMapClient());

    rebuildAll_ = rebuildMenus_ = refreshButtons_ = true;
    modified_ = false;
    ListenToEffects();
}

// place must be below kNbrPlaces; the table's edges become the rectangle as they stand.
CRect ZelkBar::Place(int place)
{
    const placesBarre::Bords& b = placesBarre::kPlaces[place];
    return CRect(b.left, b.top, b.right, b.bottom);
}

// The page, window-size and preset-step buttons, then the MIDI lamp.
void ZelkBar::AddKicks()
{
    using namespace placesBarre;
    const Kick kicks[] = {
        {kTagPage1, kPage1, kBitmapPage1, kPageImageHeight, kPage1Tooltip},
        {kTagPage2, kPage2, kBitmapPage2, kPageImageHeight, kPage2Tooltip},
        {kTagPage3, kPage3, kBitmapPage3, kPageImageHeight, kPage3Tooltip},
        {kTagPage4, kPage4, kBitmapPage4, kPageImageHeight, kPage4Tooltip},
        {kTagSizeDown, kSizeDown, kBitmapSizeDown, kSizeImageHeight, kSizeDecTooltip},
        {kTagSizeUp, kSizeUp, kBitmapSizeUp, kSizeImageHeight, kSizeIncTooltip},
        {kTagPreviousPreset, kPrevious, kPreviousBitmap, kOwnImageHeight, nullptr},
        {kTagNextPreset, kNext, kNextBitmap, kOwnImageHeight, nullptr},
    };
    for (const Kick& k : kicks)
    {
        // A positive image height selects the frame-height constructor. The preset steps use their
        // bitmap's own height and get no tooltip, since SetTooltip skips null.
        auto* b = k.imageHeight > 0 ? new CKickButton(Place(k.place), this, k.tag, k.imageHeight, Bitmap(k.bitmap))
                                    : new CKickButton(Place(k.place), this, k.tag, Bitmap(k.bitmap));
        SetTooltip(*b, k.tooltip);
        addView(b);
    }

    // The lamp has two frames of ten rows; idle switches its value between 0 and 1.
    lamp_ = new CMovieBitmap(Place(kMidiLamp), this, kTagMidiLamp, kLampFrames, kLampFrameHeight,
                             Bitmap(kMidiLampBitmap));
    SetTooltip(*lamp_, kMidiInputActivityTooltip);
    addView(lamp_);
}

// Save and import, whose images go by their tags, and the export menu.
void ZelkBar::AddFileButtons()
{
    using namespace placesBarre;
    // The bitmap id is the tag itself for both buttons.
    const Kick files[] = {{kTagSave, kSave, kTagSave, kPageImageHeight, kSavePresetTooltip},
                          {kTagImport, kImport, kTagImport, kPageImageHeight, kImportPresetTooltip}};
    for (const Kick& k : files)
    {
        auto* b = new CKickButton(Place(k.place), this, k.tag, k.imageHeight, Bitmap(k.bitmap));
        SetTooltip(*b, k.tooltip);
        addView(b);
    }
    // The export menu draws its tag's bitmap in both states and shows no text. The picked entry's
    // value goes to Export.
    auto* exportMenu = new COptionMenu(Place(kExport), this, kTagExportMenu, Bitmap(kTagExportMenu),
                                       Bitmap(kTagExportMenu), kNoTextMenuStyle);
    exportMenu->addEntry("Bank", kExportBank);
    exportMenu->addEntry("Subbank", kExportSubBank);
    exportMenu->addEntry("Preset", kExportPreset);
    SetTooltip(*exportMenu, kExportPresetTooltip);
    addView(exportMenu);
}

// The bank, sub-bank and preset names of the current preset.
void ZelkBar::AddNameFields()
{
    const long bank = facade_->getCurrentBank();
    const long subBank = facade_->getCurrentSubBank();
    // The three texts are in the order bank, sub-bank, preset, matching places, nameTags and
    // nameTips.
    const std::string texts[3] = {facade_->getBankName(bank), facade_->getSubBankName(bank, subBank),
                                  facade_->getPresetName(bank, subBank, facade_->getCurrentPreset())};
    const int places[3] = {placesBarre::kBankName, placesBarre::kSubBankName, placesBarre::kPresetName};
    const long nameTags[3] = {kTagBankName, kTagSubBankName, kTagPresetName};
    const char* nameTips[3] = {kBankDisplayTooltip, kSubbankDisplayTooltip, kPresetDisplayTooltip};
    for (size_t i = 0; i < names_.size(); ++i)
    {
        names_[i] = new ToolbarTextEdit(Place(places[i]), this, nameTags[i], texts[i].c_str(), Bitmap(kNameBackground));
        SetTooltip(*names_[i], nameTips[i]);
        names_[i]->setFont(kNormalFontSmall);
        names_[i]->setFontColor(kNameColor);
        addView(names_[i]);
    }
}

// The input channel menu, showing the facade's channel.
void ZelkBar::AddMidiChannel()
{
    channelMenu_ = new COptionMenu(Place(placesBarre::kMidiChannel), this, kTagMidiChannel,
                                   Bitmap(kMidiChannelBitmap), Bitmap(kMidiChannelBitmap), 0);
    channelMenu_->setFont(kNormalFontSmall);
    channelMenu_->setFontColor(kNameColor);
    for (long c = 0; c < kMidiChannels; ++c)
        channelMenu_->addEntry(kMidiChannelNames[c], c);
    const long channel = facade_->getMidiChannel();
    // Channels out of range are clamped: -3 shows All (0) and 20 shows 16.
    channelMenu_->setValue(static_cast<float>(channel < 0 ? 0 : (channel >= kMidiChannels ? kMidiChannels - 1
                                                                                          : channel)));
    SetTooltip(*channelMenu_, kMidiChannelTooltip);
    addView(channelMenu_);
}

// The cable tension slider, the cable filter menu and the Newton switch.
void ZelkBar::AddCableControls()
{
    // The slider's travel limits are 634 and 667, within the tension place 634..677.
    tension_ = new CHorizontalSlider(Place(placesBarre::kTension), this, kTagCableTension, placesBarre::kTensionMin,
                                     placesBarre::kTensionMax, Bitmap(kTensionHandle), Bitmap(kTensionBackground),
                                     CPoint(0, 0), kTensionSliderStyle);
    tension_->setDrawTransparentHandle(false);
    SetTooltip(*tension_, kCableTensionTooltip);
    addView(tension_);

    cableMenu_ = new COptionMenu(Place(placesBarre::kCableFilterMenu), this, kTagCableFilterMenu,
                                 Bitmap(kCableFilterMenuImage), Bitmap(kCableFilterMenuImageClicked),
                                 kCableFilterMenuStyle);
    for (long e = 0; e < kCableFilters; ++e)
    {
        const bool on = cableFilters_[static_cast<size_t>(e)];
        CMenuItem* item = cableMenu_->addEntry(kCableFilterNames[e], e, e == 0 ? CMenuItem::kNoFlags
                                                                               : CMenuItem::kChecked);
        // The icon follows cableFilters_: row 1 of sCableMenuIcons when the filter is on.
        item->setIcon(Bitmap(sCableMenuIcons[on ? 1 : 0][e]));
    }
    SetTooltip(*cableMenu_, kShowCablesTooltip);
    addView(cableMenu_);

    auto* newton = new COnOffButton(Place(placesBarre::kNewton), this, kTagCableNewton, Bitmap(kNewtonBitmap), 0);
    // The Newton switch starts on.
    newton->setValue(1.0f);
    SetTooltip(*newton, kCableNewtonTooltip);
    addView(newton);
}

// The filter bank, delay and chorus switches, side by side; each listens to
// the parameter its tag names.
void ZelkBar::AddEffectSwitches()
{
    const int fxBitmaps[3] = {kFxFilterBitmap, kFxDelayBitmap, kFxChorusBitmap};
    const char* fxTips[3] = {kFxFilterTooltip, kFxDelayToltip, kFxChorusTooltip};
    for (size_t i = 0; i < fx_.size(); ++i)
    {
        CRect r = Place(placesBarre::kFirstEffect);
        // Switch i moves i x 37 pixels right, so the chorus switch (i = 2) spans 784 to 821.
        r.offset(placesBarre::kEffectPitch * static_cast<CCoord>(i), 0);
        fx_[i] = new COnOffButton(r, this, kEffectTags[i], Bitmap(fxBitmaps[i]));
        SetTooltip(*fx_[i], fxTips[i]);
    }
    // The tags double as the effect parameters' indices, so each switch's parameter is listened to
    // under its tag. Without a GUI interface no listener is added.
    if (GuiInterface* gui = facade_->getGuiInterface())
        for (long tag : kEffectTags)
            gui->addParameterListener(static_cast<int>(tag), this);
    for (COnOffButton* b : fx_)
        addView(b);
}

// Listens to the chorus-or-phaser choice and shows the effect parameters'
// values as the facade holds them.
void ZelkBar::ListenToEffects()
{
    if (GuiInterface* gui = facade_->getGuiInterface())
        gui->addParameterListener(kChorusPhaserSelection, this);
    // Shows the current values at once instead of waiting for a change.
    for (int index : {kChorusPhaserSelection, static_cast<int>(kTagFxFilter), static_cast<int>(kTagFxDelay),
                      static_cast<int>(kTagFxChorus)})
        setParameter(index, facade_->getParameter(index));
}

ZelkBar::~ZelkBar()
{
    // The shown menus are children and go with the container; ours go here.
    for (COptionMenu*& m : shown_)
        m = nullptr;
    FreeMenus();
    // Releases the hold taken in the constructor.
    if (background_ != nullptr)
        background_->forget();
}

void ZelkBar::SetTooltip(CView& view, const char* text)
{
    // A null text sets no tooltip; the length passed includes the terminating null.
    if (text != nullptr)
        view.setAttribute(kCViewTooltipAttribute, static_cast<long>(std::strlen(text) + 1), text);
}

void ZelkBar::draw(CDrawContext* ctx)
{
    // The background fills the whole view before the child controls are drawn.
    if (background_ != nullptr)
        background_->draw(ctx, getViewSize());
    CViewContainer::draw(ctx);
}

// Polls the facade on each pass. The name fields are redrawn only when the modified mark changes
// or a rebuild runs.
void ZelkBar::idle()
{
    const std::int64_t now = getTimeMillis();
    const bool active = facade_->getMidiActive();
    // The lamp lights on activity and stays lit for at least kLampOnMs. Lit at time t, it goes out
    // at the first idle after t + kLampOnMs that sees no activity.
    if (active && !lampLit_)
    {
        lampLit_ = true;
        lampOff_ = now + kLampOnMs;
        lamp_->setValue(1.0f);
        lamp_->setDirty(true);
    }
    else if (!active && lampLit_ && now > lampOff_)
    {
        lampLit_ = false;
        lamp_->setValue(0.0f);
        lamp_->setDirty(true);
    }

    // The mark is set by parameter writes on any thread; it is shown here.
    if (facade_->presetMark().IsModified())
        presetModified();
    else
        presetClean();

    // A tree change count different from builtChanges_ forces a full rebuild.
    if (facade_->getTreeChanges() != builtChanges_)
        rebuildAll_ = true;
    // A full rebuild covers the lighter requests, so all three flags are cleared; at most one
    // branch runs per idle.
    if (rebuildAll_)
    {
        rebuildAll_ = rebuildMenus_ = refreshButtons_ = false;
        buildMenuBanks();
        updateNamesDisplay();
        setDirty(true);
    }
    else if (rebuildMenus_)
    {
        // Menus alone; names and buttons are left as they are.
        rebuildMenus_ = false;
        buildMenuBanks();
    }
    else if (refreshButtons_)
    {
        // Buttons and names only, without rebuilding the menus.
        refreshButtons_ = false;
        updateMenuButtons();
        updateNamesDisplay();
    }
}

void ZelkBar::valueChanged(CControl* control)
{
    // Any open menu of the frame is hidden before the control is handled.
    if (panel_ != nullptr && panel_->getFrame() != nullptr)
        panel_->getFrame()->hideMenu(false);
    const long tag = control->getTag();
    const float v = control->getValue();
    // Each handler returns true once it owns the tag, which skips the later handlers and the learn
    // and menu decoding.
    if (CableControlChanged(tag, v) || PresetControlChanged(tag, v) || WindowControlChanged(tag, v))
        return;
    learn_.process(control, facade_->getControlMapClient());
    DecodeMenus(control);
}

// The cable tension, filters and Newton switch and the effect switches.
bool ZelkBar::CableControlChanged(long tag, float v)
{
    switch (tag)
    {
    case kTagCableTension:
        facade_->setParameter(kCableTensionParameter, v);
        return true;
    case kTagFxFilter:
    case kTagFxDelay:
    case kTagFxChorus:
        // The effect tags are the parameter indices themselves.
        facade_->setParameter(static_cast<int>(tag), v);
        return true;
    case kTagCableFilterAll:
    case kTagCableFilterSolo:
    case kTagCableFilterRed:
    case kTagCableFilterYellow:
    case kTagCableFilterGreen:
    case kTagCableFilterBlue:
    case kTagCableFilterWhite:
        if (ZelkGuiInterface* gui = Gui())
        {
            using Set = void (ZelkGuiInterface::*)(bool);
            // Indexed by tag - kTagCableFilterAll, so the table's order must match the seven tags'
            // order from All through White. v > 0 means on.
            static constexpr Set kSets[] = {&ZelkGuiInterface::setCableFilterAll, &ZelkGuiInterface::setCableFilterSolo,
                                            &ZelkGuiInterface::setCableFilterRed, &ZelkGuiInterface::setCableFilterYellow,
                                            &ZelkGuiInterface::setCableFilterGreen, &ZelkGuiInterface::setCableFilterBlue,
                                            &ZelkGuiInterface::setCableFilterWhite};
            (gui->*kSets[tag - kTagCableFilterAll])(v > 0);
        }
        return true;
    case kTagCableNewton:
        if (ZelkGuiInterface* gui = Gui())
            gui->setFingerActive(v > 0);
        return true;
    case kTagCableFilterMenu:
        // The menu's value is the picked entry number.
        ToggleCableFilter(static_cast<long>(v));
        return true;
    default:
        return false;
    }
}

// The names, file buttons, preset steps and MIDI channel.
bool ZelkBar::PresetControlChanged(long tag, float v)
{
    // A value below 0.5 counts as a release. Save and import act on press (v > 0), the preset
    // steps on release.
    const bool release = v < 0.5f;
    switch (tag)
    {
    case kTagBankName:
    case kTagSubBankName:
    case kTagPresetName:
        Rename(tag);
        return true;
    case kTagSave:
        // Save does nothing for a preset that cannot be written. A save or import asks idle for a
        // full rebuild.
        if (v > 0 && facade_->isCurrentPresetWritable())
        {
            facade_->save();
            rebuildAll_ = true;
        }
        return true;
    case kTagImport:
        if (v > 0)
        {
            facade_->importBank();
            rebuildAll_ = true;
        }
        return true;
    case kTagExportMenu:
        Export(static_cast<long>(v));
        return true;
    case kTagNextPreset:
        if (release)
            facade_->incrementPreset();
        return true;
    case kTagPreviousPreset:
        if (release)
            facade_->decrementPreset();
        return true;
    case kTagMidiChannel:
        // The value is the channel menu's entry: 0 for All, otherwise the channel number.
        facade_->setMidiChannel(static_cast<long>(v));
        return true;
    default:
        return false;
    }
}

// The page and window-size buttons, acting on release.
bool ZelkBar::WindowControlChanged(long tag, float v)
{
    const bool release = v < 0.5f;
    switch (tag)
    {
    case kTagPage1:
    case kTagPage2:
    case kTagPage3:
    case kTagPage4:
        if (release)
            SetPage(static_cast<int>(tag - kTagPage1));
        return true;
    case kTagSizeUp:
        if (release && panel_ != nullptr)
            panel_->sizeUp();
        return true;
    case kTagSizeDown:
        if (release && panel_ != nullptr)
            panel_->sizeDown();
        return true;
    default:
        return false;
    }
}

ZelkGuiInterface* ZelkBar::Gui() const
{
    // Null when the facade has no GUI interface or it is not a ZelkGuiInterface; callers then skip
    // their call.
    return dynamic_cast<ZelkGuiInterface*>(facade_->getGuiInterface());
}

void ZelkBar::setParameter(int index, float value)
{
    // Any value of the chorus-or-phaser choice resets the chorus switch's image.
    if (index == kChorusPhaserSelection)
    {
        fx_[2]->setBackground(Bitmap(kFxChorusBitmap));
        fx_[2]->setDirty(true);
        return;
    }
    // The three effect tags must be contiguous, filter through chorus. A switch shows 1 when its
    // parameter is below 0.5 and 0 otherwise.
    if (index >= kTagFxFilter && index <= kTagFxChorus)
    {
        COnOffButton* b = fx_[static_cast<size_t>(index - kTagFxFilter)];
        b->setValue(value < 0.5f ? 1.0f : 0.0f);
        b->setDirty(true);
    }
}

void ZelkBar::closeLearnWindow()
{
    facade_->closeLearnWindow();
}

void ZelkBar::setMidiChannel(long channel)
{
    // The unsigned compare also rejects negatives, since -1 becomes a huge value, so only 0 to 16
    // pass.
    if (static_cast<unsigned long>(channel) < static_cast<unsigned long>(kMidiChannels))
    {
        channelMenu_->setValue(static_cast<float>(channel));
        channelMenu_->setDirty(true);
    }
}

void ZelkBar::updateCableTension()
{
    // Takes the facade's current tension.
    tension_->setValue(facade_->getParameter(kCableTensionParameter));
    tension_->setDirty(true);
}

void ZelkBar::ToggleCableFilter(long entry)
{
    // A menu value outside the six entries (a stale or forged pick) names no
    // filter.
    if (entry < 0 || entry >= kCableFilters)
        return;
    const size_t e = static_cast<size_t>(entry);
    // Each pick flips one filter; the icon and the GUI setter follow the new state.
    cableFilters_[e] = !cableFilters_[e];
    const bool on = cableFilters_[e];
    if (CMenuItem* item = cableMenu_->getEntry(entry))
        item->setIcon(Bitmap(sCableMenuIcons[on ? 1 : 0][e]));
    cableMenu_->setDirty(true);
    ZelkGuiInterface* gui = Gui();
    if (gui == nullptr)
        return;
    using Set = void (ZelkGuiInterface::*)(bool);
    // Indexed by menu entry: All, then red, yellow, green, blue and white.
    static constexpr Set kSets[kCableFilters] = {
        &ZelkGuiInterface::setCableFilterAll,   &ZelkGuiInterface::setCableFilterRed,
        &ZelkGuiInterface::setCableFilterYellow, &ZelkGuiInterface::setCableFilterGreen,
        &ZelkGuiInterface::setCableFilterBlue,  &ZelkGuiInterface::setCableFilterWhite};
    (gui->*kSets[e])(on);
}

void ZelkBar::SetPage(int button)
{
    if (panel_ == nullptr)
        return;
    // The buttons follow the panel's pages from top to bottom.
    static constexpr int kPages[] = {ZelkPanel::SEQUENCER_PAGE, ZelkPanel::DESIGN_PAGE, ZelkPanel::KEYBOARD_PAGE,
                                     ZelkPanel::REDUCED_PAGE};
    // Button 0 shows the sequencer page and button 3 the reduced page.
    panel_->setPage(kPages[button], true);
}

void ZelkBar::Export(long entry)
{
    // Any other entry value does nothing.
    if (entry == kExportBank)
        facade_->exportBank();
    else if (entry == kExportSubBank)
        facade_->exportSubbank();
    else if (entry == kExportPreset)
        facade_->exportPreset();
}

// ---- Names ----

void ZelkBar::presetModified()
{
    // Redraws the names only when the mark changes, since idle calls this on every pass.
    if (modified_)
        return;
    modified_ = true;
    updateNamesDisplay();
}

void ZelkBar::presetClean()
{
    if (!modified_)
        return;
    modified_ = false;
    updateNamesDisplay();
}

void ZelkBar::updateNamesDisplay()
{
    const long bank = facade_->getCurrentBank();
    const long subBank = facade_->getCurrentSubBank();
    const std::string name = facade_->getPresetName(bank, subBank, facade_->getCurrentPreset());
    char text[kCaptionSize];
    // snprintf cuts the caption at kCaptionSize - 1 characters; the bank and sub-bank names are
    // shown as the facade gives them.
    if (modified_)
        std::snprintf(text, sizeof text, kModifiedFormat, name.c_str());
    else
        std::snprintf(text, sizeof text, "%s", name.c_str());
    shownName_ = text;
    names_[0]->setText(facade_->getBankName(bank).c_str());
    names_[1]->setText(facade_->getSubBankName(bank, subBank).c_str());
    names_[2]->setText(shownName_.c_str());
    for (ToolbarTextEdit* f : names_)
        f->setDirty(true);
}

bool ZelkBar::isValidName(const std::string& name)
{
    // Empty names and names longer than CTextEdit::kMaxText characters are rejected.
    if (name.empty() || name.size() > CTextEdit::kMaxText)
        return false;
    for (char c : name)
    {
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                        std::strchr("&()+-._", c) != nullptr;
        // strchr finds the terminator when c is '\0', so an embedded null passes the list test and
        // is rejected by the second check.
        if (!ok || c == '\0')
            return false;
    }
    return true;
}

void ZelkBar::Rename(long tag)
{
    const long bank = facade_->getCurrentBank();
    const long subBank = facade_->getCurrentSubBank();
    LearnDialogProvider& dialogs = LearnDialogProvider::Current();
    // The bank's writability decides for all three names; the shown text is then restored from the
    // facade.
    if (!facade_->isBankWritable(bank))
    {
        dialogs.showMessage(kRenameTitle, kRenameFactory);
        updateNamesDisplay();
        return;
    }
    std::string text = names_[static_cast<size_t>(tag - kTagBankName)]->getText();
    // Truncation comes first, so the taken and validity checks see the name as it would be stored.
    if (text.size() > kStoredNameLength)
        text.resize(kStoredNameLength);
    // Each name is checked only among its siblings: the sub-bank within its bank, the preset
    // within its sub-bank.
    const bool taken = tag == kTagBankName      ? facade_->bankNameExists(text.c_str())
                       : tag == kTagSubBankName ? facade_->subbankNameExists(bank, text.c_str())
                                                : facade_->presetNameExists(bank, subBank, text.c_str());
    // A taken name is reported before an invalid one; in either case nothing is renamed.
    if (taken)
        dialogs.showMessage(kRenameTitle, kRenameTaken);
    else if (!isValidName(text))
        dialogs.showMessage(kRenameTitle, kRenameInvalid);
    else
    {
        // On success the facade's name is set and rebuildAll_ is raised, so idle rebuilds the
        // menus and names.
        if (tag == kTagBankName)
            facade_->setBankName(bank, text);
        else if (tag == kTagSubBankName)
            facade_->setSubBankName(bank, subBank, text);
        else
            facade_->setPresetName(bank, subBank, facade_->getCurrentPreset(), text);
        rebuildAll_ = true;
    }
    // Every path ends here, so a refused edit shows the stored name again.
    updateNamesDisplay();
}
