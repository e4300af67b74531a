#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "AParameterReceptor.h"
#include "CControlListener.h"

class ACable;
class ACableInput;
class AOptionMenu;
class ACableOutput;
class APanel;
class Cable;
class CableSetView;
class GuiInterface;
class InstrumentInterface;
namespace VSTGUI
{
class COptionMenu;
}

// Knows every jack of the editor and turns the user's cable gestures and
// menu choices into connection parameters, which it only ever changes
// through the instrument's parameter road. Twice a second it rebuilds the
// drawn cables from the connection parameters as they stand. GUI thread
// only.
class CableConnectionManager : public VSTGUI::CControlListener, public AParameterReceptor
{
public:
    // Rebuild period of the drawn cables.
    static constexpr std::int64_t kBuildPeriod = 500;
    // Menu tags: the menus of an audio output, an audio input, a trigger
    // input and a sync input, and the category submenus listing inputs or
    // outputs.
    static constexpr long kTagOutputMenu = -1000;
    static constexpr long kTagAudioInputMenu = -999;
    static constexpr long kTagInputList = -998;
    static constexpr long kTagOutputList = -997;
    static constexpr long kTagTriggerInputMenu = -996;
    static constexpr long kTagSyncInputMenu = -994;
    static constexpr long kTagConnect = -1;
    // Entries of the menus: "Remove connection" and "Bypass default
    // connection", and where the connection lines start.
    static constexpr long kEntryRemove = 2;
    static constexpr long kEntryBypass = 3;
    static constexpr long kOutputLinesAt = 4;

    CableConnectionManager(InstrumentInterface* instrument, GuiInterface* gui);
    virtual ~CableConnectionManager();
    CableConnectionManager(const CableConnectionManager&) = delete;
    CableConnectionManager& operator=(const CableConnectionManager&) = delete;

    void valueChanged(VSTGUI::CControl* control) override;
    virtual void idle(std::int64_t now, CableSetView* cables);
    void setParameter(int index, float value) override
    {
        (void)index;
        (void)value;
    }
    void setHighlight(float value) override { (void)value; }

    void registerInputConnector(ACableInput* input, const std::string& category);
    void registerOutputConnector(ACableOutput* output, const std::string& category);
    // Takes a jack out before it is deleted (a module leaving its rack):
    // its lists, a drag or menu started from it, and the drawn cables that
    // name it, which go at the next idle. A jack not registered: nothing.
    void unregisterInputConnector(ACableInput* input);
    void unregisterOutputConnector(ACableOutput* output);
    // Jacks were enabled or disabled: the menus are built again on next use.
    void connectorListHasChanged();

    void startCable(ACableInput* input, int x, int y);
    void startCable(ACableOutput* output, int x, int y);
    void dragCable(int x, int y);
    void endCable(int x, int y);

    void connectionMenu(ACableInput* input);
    void connectionMenu(ACableOutput* output);

    void unplugInput(int parameter);
    void unplugOutput(int output);
    // The lowest audio input plugged into the output, else −1.
    int isOutputConnected(int output);
    void buildCables(CableSetView* cables);

    // The registered audio inputs by connection parameter.
    const std::map<int, ACableInput*>& getAudioInputs() const { return audioInputs_; }
    // The registered trigger jacks: inputs by connection parameter, outputs
    // by number.
    const std::map<int, ACableInput*>& getTriggerInputs() const { return triggerInputs_; }
    const std::map<int, ACableOutput*>& getTriggerOutputs() const { return triggerOutputs_; }
    bool isDragging() const { return dragging_; }
    Cable* getDragCable() const { return dragCable_; }
    // The menus as last built (null before their first use), for tests.
    VSTGUI::COptionMenu* getOutputMenu() const { return outputMenu_; }
    VSTGUI::COptionMenu* getAudioInputMenu() const { return audioInputMenu_; }
    VSTGUI::COptionMenu* getTriggerInputMenu() const { return triggerInputMenu_; }
    VSTGUI::COptionMenu* getSyncInputMenu() const { return syncInputMenu_; }
    // Every registered jack once, inputs first, each list by number.
    std::vector<ACable*> registeredConnectors() const;

private:
    using Categories = std::map<std::string, std::vector<ACable*>>;
    // One of the four menus with its rebuild flag.
    struct Menu
    {
        VSTGUI::COptionMenu*& menu;
        bool& rebuild;
        long tag;
    };

    void buildAudioInMenu(int output);
    void buildAudioOutMenu(int parameter, bool bypassable);
    void buildTriggOutMenu(int parameter);
    void buildSyncOutMenu(int parameter);
    // Creates the menu when needed and, when flagged, empties it for a
    // rebuild; answers whether it is to be rebuilt.
    bool Prepare(Menu m);
    AOptionMenu* Liste(const std::vector<ACable*>& jacks, long listTag, int kind);
    void Connect(VSTGUI::COptionMenu* menu, const Categories& listed, long listTag, int kind);
    // Cuts the menu back to its first `head` entries.
    static void Trim(VSTGUI::COptionMenu* menu, long head);
    // The line naming what an input is plugged into, looked up in `outputs`.
    void ConnectionLine(VSTGUI::COptionMenu* menu, int parameter, const std::map<int, ACableOutput*>& outputs);
    void Show(ACable* jack, VSTGUI::COptionMenu* menu);

    void Oublie(ACable* jack);
    void Eclaire(std::map<int, ACableInput*>& jacks, bool on);
    void Eclaire(std::map<int, ACableOutput*>& jacks, bool on);
    void AutoScroll(bool on);
    void Connecte(int parameter, float value);
    ACableOutput* SortieAudio(int output) const;

    InstrumentInterface* instrumentInterface_;
    GuiInterface* guiInterface_;
    std::map<int, ACableOutput*> audioOutputs_;
    std::map<int, ACableInput*> audioInputs_;
    Categories audioOutputsByCategory_;
    Categories audioInputsByCategory_;
    std::map<int, ACableOutput*> triggerOutputs_;
    std::map<int, ACableInput*> triggerInputs_;
    Categories triggerOutputsByCategory_;
    Categories triggerInputsByCategory_;
    std::map<int, ACableOutput*> syncOutputs_;
    std::map<int, ACableInput*> syncInputs_;
    bool dragging_ = false;
    ACableInput* dragFromInput_ = nullptr;
    ACableOutput* dragFromOutput_ = nullptr;
    int dragOriginX_ = 0;
    int dragOriginY_ = 0;
    int dragEndX_ = 0;
    int dragEndY_ = 0;
    Cable* dragCable_ = nullptr;
    std::int64_t lastBuildTime_ = 0;
    ACable* menuJack_ = nullptr;
    VSTGUI::COptionMenu* outputMenu_ = nullptr;
    VSTGUI::COptionMenu* audioInputMenu_ = nullptr;
    VSTGUI::COptionMenu* triggerInputMenu_ = nullptr;
    VSTGUI::COptionMenu* syncInputMenu_ = nullptr;
    bool rebuildOutputMenu_ = false;
    bool rebuildAudioInputMenu_ = false;
    bool rebuildTriggerInputMenu_ = false;
    bool rebuildSyncInputMenu_ = false;
    int selectedInput_ = -1;
    int selectedOutput_ = -1;
};
