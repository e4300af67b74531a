#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "AParameterReceptor.h"
#include "CColor.h"
#include "CControlListener.h"
#include "CViewContainer.h"
#include "IndexParametres.h"
#include "LearnMenuSupport.h"
#include "LearnMenuSupportListener.h"
#include "VstInstPresetInterface.h"

class ToolbarTextEdit;
class ZelkGuiInterface;
class ZelkInterface;
class ZelkPanel;
namespace VSTGUI
{
class CBitmap;
class CFrame;
class CHorizontalSlider;
class CMovieBitmap;
class COnOffButton;
class COptionMenu;
class CTooltipSupport;
} // namespace VSTGUI

// The strip across the top of the editor window, made of stock controls:
// the preset browser and its file operations, previous/next preset, the MIDI
// channel and activity lamp, the cable filter, tension and physics switch,
// the three effect switches, the learn controls, the page buttons and the
// window-size buttons. It listens to its own controls.
//
// The menus hold positions in the library's lists. The library counts its
// changes (ours, another instance's, or a reload after another process
// changed the folders); a build remembers the count it was made from, the
// idle rebuilds when the count moved, and a pick from a stale build only
// asks for that rebuild. A delete also checks that its caption still names
// the current item, since a selection moves without changing the lists.
//
// GUI thread, except programChanged and setMidiChannel (the thread of a
// program change or chunk) and setParameter (the thread of an echo): those
// only set a flag or a control value. Menus are rebuilt only at idle, so an
// old menu is never freed inside its own callback.
class ZelkBar : public VSTGUI::CViewContainer,
                public VSTGUI::CControlListener,
                public AParameterReceptor,
                public LearnMenuSupportListener
{
public:
    static constexpr int kWidth = 1016;
    static constexpr int kHeight = 24;
    static constexpr std::int64_t kLampOnMs = 500;
    static constexpr int kTooltipDelayMs = 500;
    static constexpr size_t kCaptionSize = 1024;
    // The library hands out names of at most this many characters: longer
    // names are cut before they are checked, so two names that differ only
    // past it never both get in.
    static constexpr size_t kStoredNameLength = VstInstPresetInterface::kTailleCopieNom - 1;

    // Control tags. Some (15, 20-22, 30) are also host parameter numbers:
    // the stock controls send the host no edit brackets, and the toolbar
    // reaches the instrument only through the facade, whose brackets name
    // the real parameters.
    static constexpr long kTagSaveAsMenu = 15;
    static constexpr long kTagBankName = 20;
    static constexpr long kTagSubBankName = 21;
    static constexpr long kTagPresetName = 22;
    static constexpr long kTagCableTension = 30;
    static constexpr long kTagMidiLamp = 40;
    // The effect switches' tags are the parameters they set.
    static constexpr long kTagFxFilter = IndexEditeur::kInterBanc;
    static constexpr long kTagFxDelay = IndexEditeur::kInterDelai;
    static constexpr long kTagFxChorus = IndexEditeur::kInterEffet;
    static constexpr long kTagCableFilterAll = 1500;
    static constexpr long kTagCableFilterSolo = 1501;
    static constexpr long kTagCableFilterRed = 1502;
    static constexpr long kTagCableFilterYellow = 1503;
    static constexpr long kTagCableFilterGreen = 1504;
    static constexpr long kTagCableFilterBlue = 1505;
    static constexpr long kTagCableFilterWhite = 1506;
    static constexpr long kTagCableNewton = 1507;
    static constexpr long kTagSave = 9101;
    static constexpr long kTagImport = 9105;
    static constexpr long kTagExportMenu = 9106;
    static constexpr long kTagNextPreset = 9107;
    static constexpr long kTagPreviousPreset = 9108;
    static constexpr long kTagMidiChannel = 9110;
    static constexpr long kTagPresetMenu = 9111;
    static constexpr long kTagCableFilterMenu = 9114;
    static constexpr long kTagPage1 = 9120;
    static constexpr long kTagPage2 = 9121;
    static constexpr long kTagPage3 = 9122;
    static constexpr long kTagPage4 = 9123;
    static constexpr long kTagSizeUp = 9125;
    static constexpr long kTagSizeDown = 9126;

    // Parameters shown by the toolbar.
    static constexpr int kChorusPhaserSelection = IndexBus::kSelecteurEffet;
    static constexpr int kCableTensionParameter = IndexEditeur::kTensionCables;

    // Bitmaps.
    static constexpr int kBackgroundBitmap = 9100;
    static constexpr int kSaveAsMenuIcon = 9102;
    static constexpr int kMenuIcon = 9103;
    static constexpr int kNameBackground = 9104;
    static constexpr int kMidiChannelBitmap = 9108;
    static constexpr int kMidiLampBitmap = 9300;
    static constexpr int kPreviousBitmap = 9302;
    static constexpr int kNextBitmap = 9303;
    static constexpr int kCableFilterMenuImage = 11900;
    static constexpr int kCableFilterMenuImageClicked = 11901;
    static constexpr int kTensionHandle = 9130;
    static constexpr int kTensionBackground = 9131;
    static constexpr int kNewtonBitmap = 9147;
    static constexpr int kFxFilterBitmap = 9200;
    static constexpr int kFxDelayBitmap = 9201;
    static constexpr int kFxChorusBitmap = 9202;

    // Menu styles.
    static constexpr long kNoTextMenuStyle = 2048;
    static constexpr long kCableFilterMenuStyle = 3073;
    static constexpr long kTensionSliderStyle = 8;

    static constexpr int kMidiChannels = 17; // 0 = omni, 1..16
    static constexpr int kCableFilters = 6;
    static constexpr VSTGUI::CColor kNameColor{255, 224, 0, 255};

    // Export menu entries.
    static constexpr long kExportBank = 0;
    static constexpr long kExportSubBank = 1;
    static constexpr long kExportPreset = 2;

    static const char* const kPage1Tooltip;
    static const char* const kPage2Tooltip;
    static const char* const kPage3Tooltip;
    static const char* const kPage4Tooltip;
    static const char* const kSizeIncTooltip;
    static const char* const kSizeDecTooltip;
    static const char* const kUpDownTooltip;
    static const char* const kMidiInputActivityTooltip;
    static const char* const kSavePresetTooltip;
    static const char* const kImportPresetTooltip;
    static const char* const kExportPresetTooltip;
    static const char* const kBankDisplayTooltip;
    static const char* const kSubbankDisplayTooltip;
    static const char* const kPresetDisplayTooltip;
    static const char* const kMidiChannelTooltip;
    static const char* const kCableTensionTooltip;
    static const char* const kShowCablesTooltip;
    static const char* const kCableNewtonTooltip;
    static const char* const kFxFilterTooltip;
    static const char* const kFxDelayToltip;
    static const char* const kFxChorusTooltip;
    static const char* const kSaveBankTooltip;

    static const char* const kMidiChannelNames[kMidiChannels];
    static const char* const kCableFilterNames[kCableFilters];
    // Row 0: the entry's icon when off, row 1 when on.
    static const int sCableMenuIcons[2][kCableFilters];

    // Menu texts.
    static const char* const kSeparator;
    static const char* const kNewBank;
    static const char* const kNewSubBank;
    static const char* const kNewPreset;
    static const char* const kDeleteBank;
    static const char* const kDeleteSubBank;
    static const char* const kDeletePreset;
    static const char* const kModifiedFormat;
    static const char* const kRenameTitle;
    static const char* const kRenameFactory;
    static const char* const kRenameTaken;
    static const char* const kRenameInvalid;

    ZelkBar(const VSTGUI::CRect& rect, VSTGUI::CFrame* frame, VSTGUI::CBitmap* background, ZelkInterface* facade,
            ZelkPanel* panel);
    ~ZelkBar() override;

    virtual void idle();
    void valueChanged(VSTGUI::CControl* control) override;
    void setParameter(int index, float value) override;
    void setHighlight(float) override {}
    void closeLearnWindow() override;

    void draw(VSTGUI::CDrawContext* ctx) override;

    void setMidiChannel(long channel);
    void programChanged() { rebuildAll_ = true; }
    void bankListChanged() { rebuildMenus_ = true; }
    void presetClean();
    void presetModified();
    void updateNamesDisplay();
    void updateCableTension();
    void refreshPresetDisplay() {}

    void buildMenuBanks();
    void updateMenuButtons();
    void updateMenuSpecialOptions();

    // Whether a name may be stored: 1 to 255 of A-Z a-z 0-9 & ( ) + - . _
    static bool isValidName(const std::string& name);

    // For tests and the editor.
    VSTGUI::CMovieBitmap* getMidiLamp() const { return lamp_; }
    VSTGUI::COptionMenu* getMidiChannelMenu() const { return channelMenu_; }
    VSTGUI::COptionMenu* getCableFilterMenu() const { return cableMenu_; }
    VSTGUI::CHorizontalSlider* getCableTensionSlider() const { return tension_; }
    VSTGUI::COnOffButton* getFxSwitch(int i) const { return fx_[static_cast<size_t>(i)]; }
    VSTGUI::CTooltipSupport* getTooltipSupport() const { return tooltips_.get(); }
    LearnMenuSupport& getLearnMenuSupport() { return learn_; }
    ToolbarTextEdit* getNameField(int i) const { return names_[static_cast<size_t>(i)]; }
    bool getCableFilter(int i) const { return cableFilters_[static_cast<size_t>(i)]; }
    bool isModified() const { return modified_; }
    VSTGUI::COptionMenu* getBrowseMenu() const { return browse_; }
    VSTGUI::COptionMenu* getSaveAsMenu() const { return saveAs_; }
    VSTGUI::COptionMenu* getShownBankMenu() const { return shown_[kShownBank]; }
    VSTGUI::COptionMenu* getShownSubBankMenu() const { return shown_[kShownSubBank]; }

private:
    static constexpr size_t kShownSaveAs = 0;
    static constexpr size_t kShownBrowse = 1;
    static constexpr size_t kShownBank = 2;
    static constexpr size_t kShownSubBank = 3;

    // The rectangle of one of the strip's places (placesBarre::Place).
    static VSTGUI::CRect Place(int place);
    // Construction, in the order the controls are added.
    void AddKicks();
    void AddFileButtons();
    void AddNameFields();
    void AddMidiChannel();
    void AddCableControls();
    void AddEffectSwitches();
    void ListenToEffects();
    // A control's change by the group it belongs to; false when the tag is
    // none of the group's.
    bool CableControlChanged(long tag, float v);
    bool PresetControlChanged(long tag, float v);
    bool WindowControlChanged(long tag, float v);
    ZelkGuiInterface* Gui() const;
    VSTGUI::COptionMenu* NewMenu(const VSTGUI::CRect& r, long tag, VSTGUI::CBitmap* icon, const char* tooltip);
    void FreeMenus();
    VSTGUI::COptionMenu* BuildBankMenu(long i);
    void BuildBankSaveMenu(long i);
    void ToggleCableFilter(long entry);
    // True, asking for a rebuild, when the library changed since the build.
    bool StaleBuild();
    // Whether a delete entry's caption names the item it would delete now.
    static bool CaptionNames(VSTGUI::COptionMenu* menu, long position, const char* prefix, const std::string& name);
    void DecodeMenus(VSTGUI::CControl* control);
    void DecodeSaveMenus(VSTGUI::CControl* control, long v);
    void Rename(long tag);
    void Export(long entry);
    void SetPage(int page);
    static void SetTooltip(VSTGUI::CView& view, const char* text);
    static void TrimAndPlace(VSTGUI::COptionMenu* menu, long count, const char* create, const char* caption,
                             bool current);

    ZelkInterface* facade_;
    std::array<bool, kCableFilters> cableFilters_{false, true, true, true, true, true};
    LearnMenuSupport learn_;
    VSTGUI::CMovieBitmap* lamp_ = nullptr;
    bool lampLit_ = false;
    std::int64_t lampOff_ = 0;
    std::array<ToolbarTextEdit*, 3> names_{};
    VSTGUI::COptionMenu* channelMenu_ = nullptr;

    // The preset menus of the last build, each with one reference of ours.
    std::vector<VSTGUI::COptionMenu*> menus_;
    VSTGUI::COptionMenu* browse_ = nullptr;
    std::vector<VSTGUI::COptionMenu*> bankMenus_;
    std::vector<std::vector<VSTGUI::COptionMenu*>> subBankMenus_;
    std::vector<long> subBankCounts_;
    std::vector<std::vector<long>> presetCounts_;
    VSTGUI::COptionMenu* saveAs_ = nullptr;
    std::vector<VSTGUI::COptionMenu*> bankSaveMenus_;
    std::vector<std::vector<VSTGUI::COptionMenu*>> subBankSaveMenus_;
    std::vector<long> saveBanks_; // the bank of each save menu
    long firstWritable_ = 0;
    long saveSlots_ = 0;
    long bankCount_ = 0;
    std::uint64_t builtChanges_ = 0; // the library's change count the build read first
    std::array<VSTGUI::COptionMenu*, 4> shown_{};

    VSTGUI::CHorizontalSlider* tension_ = nullptr;
    VSTGUI::CBitmap* saveAsIcon_ = nullptr;
    VSTGUI::CBitmap* menuIcon_ = nullptr;
    bool rebuildAll_ = true;
    bool rebuildMenus_ = true;
    bool refreshButtons_ = true;
    VSTGUI::COptionMenu* cableMenu_ = nullptr;
    std::array<VSTGUI::COnOffButton*, 3> fx_{};
    std::unique_ptr<VSTGUI::CTooltipSupport> tooltips_;
    ZelkPanel* panel_;
    VSTGUI::CBitmap* background_;
    std::string bankCaption_;
    std::string subBankCaption_;
    std::string presetCaption_;
    std::string shownName_;
    bool modified_ = false;
};
