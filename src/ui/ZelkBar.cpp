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

const char* const ZelkBar::kMidiChannelNames[kMidiChannels] = {
    "All", " 1", " 2", " 3", " 4", " 5", " 6", " 7", " 8", " 9", "10", "11", "12", "13", "14", "15", "16"};
const char* const ZelkBar::kCableFilterNames[kCableFilters] = {
    "Show all cables",
    "Show red cables - VCO related",
    "Show yellow cables - VCF related",
    "Show green cables - Envelope related",
    "Show blue cables - VCA related",
    "Show white cables - Other"};
const int ZelkBar::sCableMenuIcons[2][kCableFilters] = {{11000, 11100, 11200, 11300, 11400, 11500},
                                                         {11001, 11101, 11201, 11301, 11401, 11501}};

const char* const ZelkBar::kSeparator = "-";
const char* const ZelkBar::kNewBank = "New bank...";
const char* const ZelkBar::kNewSubBank = "New sub-bank...";
const char* const ZelkBar::kNewPreset = "New preset...";
const char* const ZelkBar::kDeleteBank = "Delete bank ";
const char* const ZelkBar::kDeleteSubBank = "Delete sub bank ";
const char* const ZelkBar::kDeletePreset = "Delete preset ";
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

std::string Quoted(const char* prefix, const std::string& name)
{
    return std::string(prefix) + "\"" + name + "\"";
}

struct Kick
{
    long tag;
    CRect r;
    int bitmap;
    CCoord imageHeight; // 0: the bitmap's own
    const char* tooltip;
};
} // namespace

ZelkBar::ZelkBar(const CRect& rect, CFrame* frame, CBitmap* background, ZelkInterface* facade, ZelkPanel* panel)
    : CViewContainer(rect), facade_(facade), learn_(this), panel_(panel), background_(background)
{
    if (background_ != nullptr)
        background_->remember();
    tooltips_ = std::make_unique<CTooltipSupport>(frame, kTooltipDelayMs);
    saveAsIcon_ = Bitmap(kSaveAsMenuIcon);
    menuIcon_ = Bitmap(kMenuIcon);

    const Kick kicks[] = {
        {kTagPage1, CRect(877, 1, 907, 23), 9120, 22, kPage1Tooltip},
        {kTagPage2, CRect(907, 1, 936, 23), 9121, 22, kPage2Tooltip},
        {kTagPage3, CRect(936, 1, 965, 23), 9122, 22, kPage3Tooltip},
        {kTagPage4, CRect(966, 1, 995, 23), 9123, 22, kPage4Tooltip},
        {kTagSizeDown, CRect(995, 0, 1014, 11), 9126, 11, kSizeDecTooltip},
        {kTagSizeUp, CRect(995, 11, 1014, 22), 9125, 11, kSizeIncTooltip},
        {kTagPreviousPreset, CRect(411, 3, 426, 11), kPreviousBitmap, 0, nullptr},
        {kTagNextPreset, CRect(411, 11, 426, 20), kNextBitmap, 0, nullptr},
    };
    for (const Kick& k : kicks)
    {
        auto* b = k.imageHeight > 0 ? new CKickButton(k.r, this, k.tag, k.imageHeight, Bitmap(k.bitmap))
                                    : new CKickButton(k.r, this, k.tag, Bitmap(k.bitmap));
        SetTooltip(*b, k.tooltip);
        addView(b);
    }

    lamp_ = new CMovieBitmap(CRect(562, 6, 572, 16), this, kTagMidiLamp, 2, 10, Bitmap(kMidiLampBitmap));
    SetTooltip(*lamp_, kMidiInputActivityTooltip);
    addView(lamp_);

    const Kick files[] = {{kTagSave, CRect(3, 1, 33, 23), kTagSave, 22, kSavePresetTooltip},
                          {kTagImport, CRect(438, 1, 468, 23), kTagImport, 22, kImportPresetTooltip}};
    for (const Kick& k : files)
    {
        auto* b = new CKickButton(k.r, this, k.tag, k.imageHeight, Bitmap(k.bitmap));
        SetTooltip(*b, k.tooltip);
        addView(b);
    }
    auto* exportMenu = new COptionMenu(CRect(469, 1, 499, 23), this, kTagExportMenu, Bitmap(kTagExportMenu),
                                       Bitmap(kTagExportMenu), kNoTextMenuStyle);
    exportMenu->addEntry("Bank", kExportBank);
    exportMenu->addEntry("Subbank", kExportSubBank);
    exportMenu->addEntry("Preset", kExportPreset);
    SetTooltip(*exportMenu, kExportPresetTooltip);
    addView(exportMenu);

    buildMenuBanks();

    const long bank = facade_->getCurrentBank();
    const long subBank = facade_->getCurrentSubBank();
    const std::string texts[3] = {facade_->getBankName(bank), facade_->getSubBankName(bank, subBank),
                                  facade_->getPresetName(bank, subBank, facade_->getCurrentPreset())};
    const CRect nameRects[3] = {CRect(87, 3, 180, 20), CRect(200, 3, 293, 20), CRect(312, 3, 405, 20)};
    const long nameTags[3] = {kTagBankName, kTagSubBankName, kTagPresetName};
    const char* nameTips[3] = {kBankDisplayTooltip, kSubbankDisplayTooltip, kPresetDisplayTooltip};
    for (size_t i = 0; i < names_.size(); ++i)
    {
        names_[i] = new ToolbarTextEdit(nameRects[i], this, nameTags[i], texts[i].c_str(), Bitmap(kNameBackground));
        SetTooltip(*names_[i], nameTips[i]);
        names_[i]->setFont(kNormalFontSmall);
        names_[i]->setFontColor(kNameColor);
        addView(names_[i]);
    }

    channelMenu_ = new COptionMenu(CRect(534, 3, 557, 19), this, kTagMidiChannel, Bitmap(kMidiChannelBitmap),
                                   Bitmap(kMidiChannelBitmap), 0);
    channelMenu_->setFont(kNormalFontSmall);
    channelMenu_->setFontColor(kNameColor);
    for (long c = 0; c < kMidiChannels; ++c)
        channelMenu_->addEntry(kMidiChannelNames[c], c);
    const long channel = facade_->getMidiChannel();
    channelMenu_->setValue(static_cast<float>(channel < 0 ? 0 : (channel >= kMidiChannels ? kMidiChannels - 1
                                                                                          : channel)));
    SetTooltip(*channelMenu_, kMidiChannelTooltip);
    addView(channelMenu_);

    tension_ = new CHorizontalSlider(CRect(634, 13, 677, 23), this, kTagCableTension, 634, 667,
                                     Bitmap(kTensionHandle), Bitmap(kTensionBackground), CPoint(0, 0),
                                     kTensionSliderStyle);
    tension_->setDrawTransparentHandle(false);
    SetTooltip(*tension_, kCableTensionTooltip);
    addView(tension_);

    cableMenu_ = new COptionMenu(CRect(618, 7, 633, 16), this, kTagCableFilterMenu, Bitmap(kCableFilterMenuImage),
                                 Bitmap(kCableFilterMenuImageClicked), kCableFilterMenuStyle);
    for (long e = 0; e < kCableFilters; ++e)
    {
        const bool on = cableFilters_[static_cast<size_t>(e)];
        CMenuItem* item = cableMenu_->addEntry(kCableFilterNames[e], e, e == 0 ? CMenuItem::kNoFlags
                                                                               : CMenuItem::kChecked);
        item->setIcon(Bitmap(sCableMenuIcons[on ? 1 : 0][e]));
    }
    SetTooltip(*cableMenu_, kShowCablesTooltip);
    addView(cableMenu_);

    auto* newton = new COnOffButton(CRect(678, 1, 701, 23), this, kTagCableNewton, Bitmap(kNewtonBitmap), 0);
    newton->setValue(1.0f);
    SetTooltip(*newton, kCableNewtonTooltip);
    addView(newton);

    const long fxTags[3] = {kTagFxFilter, kTagFxDelay, kTagFxChorus};
    const int fxBitmaps[3] = {kFxFilterBitmap, kFxDelayBitmap, kFxChorusBitmap};
    const char* fxTips[3] = {kFxFilterTooltip, kFxDelayToltip, kFxChorusTooltip};
    for (size_t i = 0; i < fx_.size(); ++i)
    {
        const CCoord left = 710 + 37 * static_cast<CCoord>(i);
        fx_[i] = new COnOffButton(CRect(left, 1, left + 37, 23), this, fxTags[i], Bitmap(fxBitmaps[i]));
        SetTooltip(*fx_[i], fxTips[i]);
    }
    GuiInterface* gui = facade_->getGuiInterface();
    if (gui != nullptr)
        for (long tag : fxTags)
            gui->addParameterListener(static_cast<int>(tag), this);
    for (COnOffButton* b : fx_)
        addView(b);

    CRect menuRect(861, 0, 873, 24);
    CRect buttonRect(827, 0, 861, 24);
    learn_.create(menuRect, buttonRect, this, this, facade_->getControlMapClient());

    rebuildAll_ = rebuildMenus_ = refreshButtons_ = true;
    modified_ = false;

    if (gui != nullptr)
        gui->addParameterListener(kChorusPhaserSelection, this);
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
    if (background_ != nullptr)
        background_->forget();
}

void ZelkBar::SetTooltip(CView& view, const char* text)
{
    if (text != nullptr)
        view.setAttribute(kCViewTooltipAttribute, static_cast<long>(std::strlen(text) + 1), text);
}

void ZelkBar::draw(CDrawContext* ctx)
{
    if (background_ != nullptr)
        background_->draw(ctx, getViewSize());
    CViewContainer::draw(ctx);
}

void ZelkBar::idle()
{
    const std::int64_t now = getTimeMillis();
    const bool active = facade_->getMidiActive();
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

    if (facade_->getTreeChanges() != builtChanges_)
        rebuildAll_ = true;
    if (rebuildAll_)
    {
        rebuildAll_ = rebuildMenus_ = refreshButtons_ = false;
        buildMenuBanks();
        updateNamesDisplay();
        setDirty(true);
    }
    else if (rebuildMenus_)
    {
        rebuildMenus_ = false;
        buildMenuBanks();
    }
    else if (refreshButtons_)
    {
        refreshButtons_ = false;
        updateMenuButtons();
        updateNamesDisplay();
    }
}

void ZelkBar::valueChanged(CControl* control)
{
    if (panel_ != nullptr && panel_->getFrame() != nullptr)
        panel_->getFrame()->hideMenu(false);
    const long tag = control->getTag();
    const float v = control->getValue();
    const bool release = v < 0.5f;
    switch (tag)
    {
    case kTagBankName:
    case kTagSubBankName:
    case kTagPresetName:
        Rename(tag);
        return;
    case kTagCableTension:
        facade_->setParameter(kCableTensionParameter, v);
        return;
    case kTagFxFilter:
    case kTagFxDelay:
    case kTagFxChorus:
        facade_->setParameter(static_cast<int>(tag), v);
        return;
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
            static constexpr Set kSets[] = {&ZelkGuiInterface::setCableFilterAll, &ZelkGuiInterface::setCableFilterSolo,
                                            &ZelkGuiInterface::setCableFilterRed, &ZelkGuiInterface::setCableFilterYellow,
                                            &ZelkGuiInterface::setCableFilterGreen, &ZelkGuiInterface::setCableFilterBlue,
                                            &ZelkGuiInterface::setCableFilterWhite};
            (gui->*kSets[tag - kTagCableFilterAll])(v > 0);
        }
        return;
    case kTagCableNewton:
        if (ZelkGuiInterface* gui = Gui())
            gui->setFingerActive(v > 0);
        return;
    case kTagSave:
        if (v > 0 && facade_->isCurrentPresetWritable())
        {
            facade_->save();
            rebuildAll_ = true;
        }
        return;
    case kTagImport:
        if (v > 0)
        {
            facade_->importBank();
            rebuildAll_ = true;
        }
        return;
    case kTagExportMenu:
        Export(static_cast<long>(v));
        return;
    case kTagNextPreset:
        if (release)
            facade_->incrementPreset();
        return;
    case kTagPreviousPreset:
        if (release)
            facade_->decrementPreset();
        return;
    case kTagMidiChannel:
        facade_->setMidiChannel(static_cast<long>(v));
        return;
    case kTagCableFilterMenu:
        ToggleCableFilter(static_cast<long>(v));
        return;
    case kTagPage1:
    case kTagPage2:
    case kTagPage3:
    case kTagPage4:
        if (release)
            SetPage(static_cast<int>(tag - kTagPage1));
        return;
    case kTagSizeUp:
        if (release && panel_ != nullptr)
            panel_->sizeUp();
        return;
    case kTagSizeDown:
        if (release && panel_ != nullptr)
            panel_->sizeDown();
        return;
    default:
        break;
    }
    learn_.process(control, facade_->getControlMapClient());
    DecodeMenus(control);
}

ZelkGuiInterface* ZelkBar::Gui() const
{
    return dynamic_cast<ZelkGuiInterface*>(facade_->getGuiInterface());
}

void ZelkBar::setParameter(int index, float value)
{
    if (index == kChorusPhaserSelection)
    {
        fx_[2]->setBackground(Bitmap(kFxChorusBitmap));
        fx_[2]->setDirty(true);
        return;
    }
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
    if (static_cast<unsigned long>(channel) < static_cast<unsigned long>(kMidiChannels))
    {
        channelMenu_->setValue(static_cast<float>(channel));
        channelMenu_->setDirty(true);
    }
}

void ZelkBar::updateCableTension()
{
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
    cableFilters_[e] = !cableFilters_[e];
    const bool on = cableFilters_[e];
    if (CMenuItem* item = cableMenu_->getEntry(entry))
        item->setIcon(Bitmap(sCableMenuIcons[on ? 1 : 0][e]));
    cableMenu_->setDirty(true);
    ZelkGuiInterface* gui = Gui();
    if (gui == nullptr)
        return;
    using Set = void (ZelkGuiInterface::*)(bool);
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
    panel_->setPage(kPages[button], true);
}

void ZelkBar::Export(long entry)
{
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
    if (name.empty() || name.size() > CTextEdit::kMaxText)
        return false;
    for (char c : name)
    {
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                        std::strchr("&()+-._", c) != nullptr;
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
    if (!facade_->isBankWritable(bank))
    {
        dialogs.showMessage(kRenameTitle, kRenameFactory);
        updateNamesDisplay();
        return;
    }
    std::string text = names_[static_cast<size_t>(tag - kTagBankName)]->getText();
    if (text.size() > kStoredNameLength)
        text.resize(kStoredNameLength);
    const bool taken = tag == kTagBankName      ? facade_->bankNameExists(text.c_str())
                       : tag == kTagSubBankName ? facade_->subbankNameExists(bank, text.c_str())
                                                : facade_->presetNameExists(bank, subBank, text.c_str());
    if (taken)
        dialogs.showMessage(kRenameTitle, kRenameTaken);
    else if (!isValidName(text))
        dialogs.showMessage(kRenameTitle, kRenameInvalid);
    else
    {
        if (tag == kTagBankName)
            facade_->setBankName(bank, text);
        else if (tag == kTagSubBankName)
            facade_->setSubBankName(bank, subBank, text);
        else
            facade_->setPresetName(bank, subBank, facade_->getCurrentPreset(), text);
        rebuildAll_ = true;
    }
    updateNamesDisplay();
}

// ---- Menus ----

COptionMenu* ZelkBar::NewMenu(const CRect& r, long tag, CBitmap* icon, const char* tooltip)
{
    auto* m = new COptionMenu(r, this, tag, icon, icon, kNoTextMenuStyle);
    SetTooltip(*m, tooltip);
    menus_.push_back(m);
    return m;
}

void ZelkBar::FreeMenus()
{
    for (COptionMenu* m : menus_)
        m->forget();
    menus_.clear();
}

void ZelkBar::buildMenuBanks()
{
    // The menus shown keep a reference of the toolbar until they are
    // replaced below; the rest of the old build goes now, at idle.
    std::vector<COptionMenu*> old;
    old.swap(menus_);
    // Read before the lists: a change made while they are read moves the
    // count past this one, and the next idle builds again.
    builtChanges_ = facade_->getTreeChanges();

    const CRect bankRect(190, 3, 200, 20);
    const CRect subBankRect(302, 3, 312, 20);
    browse_ = NewMenu(CRect(77, 3, 87, 20), kTagPresetMenu, menuIcon_, kBankDisplayTooltip);
    bankCount_ = facade_->getBankCount();
    const long n = bankCount_;
    bankMenus_.assign(static_cast<size_t>(n), nullptr);
    subBankMenus_.assign(static_cast<size_t>(n), {});
    subBankCounts_.assign(static_cast<size_t>(n), 0);
    presetCounts_.assign(static_cast<size_t>(n), {});
    saveAs_ = NewMenu(CRect(34, 1, 64, 23), kTagSaveAsMenu, saveAsIcon_, kSaveBankTooltip);
    bankSaveMenus_.clear();
    subBankSaveMenus_.clear();
    saveBanks_.clear();
    firstWritable_ = n;
    saveSlots_ = 0;

    for (long i = 0; i < n; ++i)
    {
        const size_t bi = static_cast<size_t>(i);
        COptionMenu* bankMenu = NewMenu(bankRect, kTagPresetMenu, menuIcon_, kSubbankDisplayTooltip);
        bankMenus_[bi] = bankMenu;
        const long m = facade_->getSubBankCount(i);
        subBankCounts_[bi] = m;
        for (long j = 0; j < m; ++j)
        {
            COptionMenu* sub = NewMenu(subBankRect, kTagPresetMenu, menuIcon_, kPresetDisplayTooltip);
            const long c = facade_->getPresetCount(i, j);
            presetCounts_[bi].push_back(c);
            subBankMenus_[bi].push_back(sub);
            for (long k = 0; k < c; ++k)
                sub->addEntry(facade_->getPresetName(i, j, k).c_str(), k);
            bankMenu->addEntry(sub, facade_->getSubBankName(i, j).c_str());
        }
        if (facade_->isBankWritable(i))
        {
            if (firstWritable_ == n)
            {
                firstWritable_ = i;
                saveSlots_ = n - i - 1;
                browse_->addEntry(kSeparator);
            }
            COptionMenu* bankSave = NewMenu(bankRect, kTagSaveAsMenu, menuIcon_, nullptr);
            subBankSaveMenus_.emplace_back();
            for (long j = 0; j < m; ++j)
            {
                COptionMenu* subSave = NewMenu(subBankRect, kTagSaveAsMenu, menuIcon_, kSaveBankTooltip);
                const long c = presetCounts_[bi][static_cast<size_t>(j)];
                for (long k = 0; k < c; ++k)
                    subSave->addEntry(facade_->getPresetName(i, j, k).c_str(), k);
                subSave->addEntry(kSeparator);
                subSave->addEntry(kNewPreset);
                bankSave->addEntry(subSave, facade_->getSubBankName(i, j).c_str());
                subBankSaveMenus_.back().push_back(subSave);
            }
            bankSave->addEntry(kSeparator);
            bankSave->addEntry(kNewSubBank);
            saveAs_->addEntry(bankSave, facade_->getBankName(i).c_str());
            bankSaveMenus_.push_back(bankSave);
            saveBanks_.push_back(i);
        }
        browse_->addEntry(bankMenu, facade_->getBankName(i).c_str());
    }
    saveAs_->addEntry(kSeparator);
    saveAs_->addEntry(kNewBank);

    updateMenuButtons();
    updateMenuSpecialOptions();
    for (COptionMenu* m : old)
        m->forget();
}

void ZelkBar::updateMenuButtons()
{
    const long bank = facade_->getCurrentBank();
    const long subBank = facade_->getCurrentSubBank();
    std::array<COptionMenu*, 4> wanted{saveAs_, browse_, nullptr, nullptr};
    if (bank >= 0 && bank < bankCount_)
    {
        const size_t b = static_cast<size_t>(bank);
        wanted[kShownBank] = bankMenus_[b];
        if (subBank >= 0 && subBank < static_cast<long>(subBankMenus_[b].size()))
            wanted[kShownSubBank] = subBankMenus_[b][static_cast<size_t>(subBank)];
    }
    for (size_t place = 0; place < shown_.size(); ++place)
    {
        if (shown_[place] == wanted[place])
            continue;
        if (shown_[place] != nullptr)
            removeView(shown_[place], true);
        shown_[place] = wanted[place];
        if (wanted[place] != nullptr)
        {
            // The toolbar's reference, besides the build's own.
            wanted[place]->remember();
            addView(wanted[place]);
        }
    }
}

void ZelkBar::TrimAndPlace(COptionMenu* menu, long count, const char* create, const char* caption, bool current)
{
    while (menu->getNbEntries() > count)
        menu->removeEntry(count);
    menu->addEntry(kSeparator, count);
    menu->addEntry(create, count + 1);
    if (current)
    {
        menu->addEntry(kSeparator, count + 2);
        menu->addEntry(caption, count + 3);
    }
}

void ZelkBar::updateMenuSpecialOptions()
{
    const long n = bankCount_;
    const long bank = facade_->getCurrentBank();
    const long subBank = facade_->getCurrentSubBank();
    while (browse_->getNbEntries() > n + 1)
        browse_->removeEntry(n);
    browse_->addEntry(kSeparator, n + 1);
    browse_->addEntry(kNewBank, n + 2);
    if (bank >= 0 && bank < n && facade_->isBankWritable(bank))
    {
        bankCaption_ = Quoted(kDeleteBank, facade_->getBankName(bank));
        browse_->addEntry(kSeparator, n + 3);
        browse_->addEntry(bankCaption_.c_str(), n + 4);
    }
    for (long i = 0; i < n; ++i)
    {
        if (!facade_->isBankWritable(i))
            continue;
        const size_t bi = static_cast<size_t>(i);
        const long m = subBankCounts_[bi];
        if (i == bank)
            subBankCaption_ = Quoted(kDeleteSubBank, facade_->getSubBankName(bank, subBank));
        TrimAndPlace(bankMenus_[bi], m, kNewSubBank, subBankCaption_.c_str(), i == bank);
        for (long j = 0; j < m; ++j)
        {
            const bool current = i == bank && j == subBank;
            if (current)
                presetCaption_ = Quoted(kDeletePreset, facade_->getPresetName(i, j, facade_->getCurrentPreset()));
            TrimAndPlace(subBankMenus_[bi][static_cast<size_t>(j)], presetCounts_[bi][static_cast<size_t>(j)],
                         kNewPreset, presetCaption_.c_str(), current);
        }
    }
}

bool ZelkBar::StaleBuild()
{
    if (facade_->getTreeChanges() == builtChanges_)
        return false;
    rebuildAll_ = true;
    return true;
}

bool ZelkBar::CaptionNames(COptionMenu* menu, long position, const char* prefix, const std::string& name)
{
    const CMenuItem* entry = menu->getEntry(position);
    return entry != nullptr && entry->getTitle() == Quoted(prefix, name);
}

void ZelkBar::DecodeMenus(CControl* control)
{
    const long tag = control->getTag();
    if ((tag != kTagSaveAsMenu && tag != kTagPresetMenu) || StaleBuild())
        return;
    const long v = static_cast<long>(control->getValue());
    if (tag == kTagSaveAsMenu)
    {
        DecodeSaveMenus(control, v);
        return;
    }
    const long n = bankCount_;
    const long bank = facade_->getCurrentBank();
    const long subBank = facade_->getCurrentSubBank();
    if (control == browse_)
    {
        const long newBank = firstWritable_ < n ? n + 2 : n + 1;
        if (v == newBank)
            facade_->createBank();
        else if (v == n + 4 && CaptionNames(browse_, v, kDeleteBank, facade_->getBankName(bank)))
            facade_->deleteBank(bank);
        else if (v != n + 4)
            return;
        rebuildAll_ = true;
        return;
    }
    for (long i = 0; i < n; ++i)
    {
        const size_t bi = static_cast<size_t>(i);
        const long m = subBankCounts_[bi];
        if (control == bankMenus_[bi])
        {
            if (v == m + 1)
                facade_->createSubBank(i);
            else if (v == m + 3 && i == bank &&
                     CaptionNames(bankMenus_[bi], v, kDeleteSubBank, facade_->getSubBankName(i, subBank)))
                facade_->deleteSubBank(i, subBank);
            else if (v != m + 3)
                return;
            rebuildAll_ = true;
            return;
        }
        for (long j = 0; j < m; ++j)
        {
            COptionMenu* menu = subBankMenus_[bi][static_cast<size_t>(j)];
            if (control != menu)
                continue;
            const long c = presetCounts_[bi][static_cast<size_t>(j)];
            const long preset = facade_->getCurrentPreset();
            if (v >= 0 && v < c)
                facade_->setCurrentPreset(i, j, v);
            else if (v == c + 1)
                facade_->createPreset(i, j);
            else if (v == c + 3 && i == bank && j == subBank &&
                     CaptionNames(menu, v, kDeletePreset, facade_->getPresetName(i, j, preset)))
                facade_->deletePreset(i, j, preset);
            else if (v != c + 3)
                return;
            rebuildAll_ = true;
            return;
        }
    }
}

void ZelkBar::DecodeSaveMenus(CControl* control, long v)
{
    if (control == saveAs_)
    {
        if (v == saveSlots_ + 1)
        {
            facade_->saveAs(bankCount_, 0, 0);
            rebuildAll_ = true;
        }
        return;
    }
    for (size_t w = 0; w < bankSaveMenus_.size(); ++w)
    {
        const long b = saveBanks_[w];
        const size_t bi = static_cast<size_t>(b);
        const long m = subBankCounts_[bi];
        if (control == bankSaveMenus_[w])
        {
            if (v == m + 1)
            {
                facade_->saveAs(b, m, 0);
                rebuildAll_ = true;
            }
            return;
        }
        for (long j = 0; j < m; ++j)
        {
            if (control != subBankSaveMenus_[w][static_cast<size_t>(j)])
                continue;
            const long c = presetCounts_[bi][static_cast<size_t>(j)];
            if (v >= 0 && v < c)
                facade_->saveAs(b, j, v);
            else if (v == c + 1)
                facade_->saveAs(b, j, c);
            else
                return;
            rebuildAll_ = true;
            return;
        }
    }
}
