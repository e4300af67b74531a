#pragma once
#include <juce_core/juce_core.h>

#include "CColor.h"
#include "CControlStyle.h"
#include "CRect.h"

class ControlMapClient;
class LearnMenuSupportListener;
namespace VSTGUI
{
class CControl;
class CControlListener;
class COnOffButton;
class COptionMenu;
class CViewContainer;
} // namespace VSTGUI

// The two MIDI-mapping controls of a toolbar: the learn on/off button and
// the menu that creates, copies, removes and chooses configurations. Value
// changes of both come back through process(); learn mode itself lives in
// the client, the button only shows it. GUI thread only.
class LearnMenuSupport
{
public:
    static constexpr long kLearnButtonTag = 99000;
    static constexpr long kLearnMenuTag = 99001;
    static constexpr int kMenuImage = 99100;
    static constexpr int kMenuImageClicked = 99101;
    static constexpr int kLearnButtonImage = 99102;
    // The menu marks the entries flagged as checked and draws only its
    // image (3073).
    static constexpr long kMenuStyle = VSTGUI::kMultipleCheckStyle | VSTGUI::kNoTextStyle;
    static constexpr long kLearnButtonStyle = 0;
    static constexpr VSTGUI::CColor kMenuTextColor{203, 188, 169, 255};

    static constexpr const char* kControlLearnButtonTooltip = "Learn MIDI assignment";
    static constexpr const char* kControlLearnMenuTooltip = "MIDI assignment menu";
    static constexpr const char* kControlNewConfigMenuEntry = "New Config";
    static constexpr const char* kControlSaveConfigMenuEntry = "Save Config";
    static constexpr const char* kControlSaveConfigAsMenuEntry = "Save Config As";
    static constexpr const char* kControlDeleteCurrentConfigMenuEntry = "Delete Current Config";

    // Menu entries by index; configurations follow the separator.
    static constexpr long kNewConfigEntry = 0;
    static constexpr long kSaveConfigAsEntry = 1;
    static constexpr long kDeleteConfigEntry = 2;
    static constexpr long kSeparatorEntry = 3;
    static constexpr long kFirstConfigEntry = 4;

    // Dialog texts.
    static constexpr const char* kErrorTitle = "Error";
    static constexpr const char* kRemoveTitle = "Remove ";
    static constexpr const char* kRemoveMessage = "Are you sure you want to remove ";
    static constexpr const char* kReplaceTitle = "Replace configuration ";
    static constexpr const char* kReplaceMessage = "Are you sure you want to empty ";
    static constexpr const char* kQuestionEnd = "?";
    static constexpr const char* kYesButton = "Yes";
    static constexpr const char* kNoButton = "No";
    static constexpr const char* kLastConfigTitle = "Cannot remove the last configuration";
    static constexpr const char* kLastConfigMessage = "There must be one configuration at least";
    static constexpr const char* kNameDialogTitle = "New configuration name";
    static constexpr const char* kNameDialogMessage = "Please enter the name of the configuration being saved";
    static constexpr const char* kNameField = "configName";
    static constexpr const char* kNameFieldInitial = "New Config";
    static constexpr const char* kNameFieldLabel = "Configuration name:";
    static constexpr const char* kSaveButton = "Save";
    static constexpr const char* kCancelButton = "Cancel";

    explicit LearnMenuSupport(LearnMenuSupportListener* listener) : listener_(listener) {}

    // Builds the menu and the button into the container, which owns them.
    void create(VSTGUI::CRect& menuRect, VSTGUI::CRect& buttonRect, VSTGUI::CControlListener* controlListener,
                VSTGUI::CViewContainer* container, ControlMapClient& client);
    // A value change of a control of the toolbar; other tags are ignored.
    void process(VSTGUI::CControl* control, ControlMapClient& client);
    void processMenu(VSTGUI::CControl* control, ControlMapClient& client);
    void createLearnMenu(ControlMapClient& client);
    void updateLearnMenu(ControlMapClient& client);
    void updateLearnMode(ControlMapClient& client);
    // The name dialog; true when the user chose Save. `name` gets what was
    // typed either way.
    bool learnSaveAs(juce::String& name);
    void destroy();
    VSTGUI::CColor getTextColor() const { return kMenuTextColor; }

    VSTGUI::COptionMenu* getMenu() const { return menu_; }
    VSTGUI::COnOffButton* getLearnButton() const { return button_; }

private:
    void toggleLearnMode(ControlMapClient& client);
    void newConfig(ControlMapClient& client);
    void saveConfigAs(ControlMapClient& client);
    void deleteConfig(ControlMapClient& client);
    void chooseConfig(long index, ControlMapClient& client);
    void closeLearnWindow();

    VSTGUI::COptionMenu* menu_ = nullptr;
    VSTGUI::COnOffButton* button_ = nullptr;
    VSTGUI::CViewContainer* container_ = nullptr;
    LearnMenuSupportListener* listener_;
};
