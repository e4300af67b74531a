#pragma once
#include <array>
#include <memory>
#include <mutex>

#include "CableTensionControl.h"
#include "GuiInterface.h"

class ACablePanel;
class ADisplay;
class AFrame;
class AKeyboard;
class CableSetView;
class ZelkBar;
class ZelkDesignPanel;
class ZelkKeyboardPanel;
class ZelkPanel;
class ZelkSequencerPanel;
namespace VSTGUI
{
class CBitmap;
}

// The editor's listener registry. On top of the base's broadcast it
//  - holds the control looks shared by every editor of the process: the
//    tables are made on first use and freed with the last instance;
//  - maps echoes of the parameter model onto the editor-only indices that
//    show them (a bank's first oscillator feeds its driver, an effect pair
//    feeds its switch);
//  - is the editor's switchboard: it knows the pages, the keyboard, the
//    pad read-outs, the cable panel and the root frame, and passes notes,
//    cable settings and scrolling on to whichever of them exist.
//
// One per open editor graph, used on that editor's GUI thread. Only the
// shared tables and the instance count are reached from several threads
// (the GUI threads of several editors), under one lock.
class ZelkGuiInterface : public GuiInterface, public CableTensionControl
{
public:
    static constexpr int kNbrKnobStyles = 10;
    static constexpr int kNbrConnectorStyles = 4;
    static constexpr int kNbrSwitchStyles = 6;
    // Tension = v^4 * kTensionSpan + kTensionMin for the toolbar's 0..1.
    static constexpr double kTensionMin = 2.5;
    static constexpr double kTensionSpan = 17.5;

    ZelkGuiInterface();
    // The last instance of the process frees the shared style tables.
    ~ZelkGuiInterface() override;

    // ---- Shared looks ----
    // Entry i of the shared table, the table made first when missing; null
    // for an index outside the table.
    AKnobStyle* getKnobStyle(int i);
    ACableConnectorStyle* getConnectorStyle(int i);
    ASwitchStyle* getSwitchStyle(int i);
    AKnobStyle* GetKnobStyle(int i) override { return getKnobStyle(i); }
    ACableConnectorStyle* GetConnectorStyle(int i) override { return getConnectorStyle(i); }
    ASwitchStyle* GetSwitchStyle(int i) override { return getSwitchStyle(i); }
    static VSTGUI::CBitmap* getBitmap(int id);
    // Whether the shared tables exist now (for tests and diagnostics).
    static bool HasStyles();

    // ---- Echoes ----
    void setParameter(int index, float value) override;

    // ---- Switchboard ----
    void sendNoteOn(int key);
    void sendNoteOff(int key);

    // Both tell the toolbar, when there is one, to show the current tension.
    void setCabledPanel(ACablePanel* panel);
    ACablePanel* getCabledPanel() const { return cabledPanel_; }
    void setContentPanel(ZelkPanel* panel) { contentPanel_ = panel; }
    ZelkPanel* getContentPanel() const { return contentPanel_; }
    void setKeyboardPanel(ZelkKeyboardPanel* page) { keyboardPanel_ = page; }
    ZelkKeyboardPanel* getKeyboardPanel() const { return keyboardPanel_; }
    void setSequencerPanel(ZelkSequencerPanel* page) { sequencerPanel_ = page; }
    ZelkSequencerPanel* getSequencerPanel() const { return sequencerPanel_; }
    void setDesignPanel(ZelkDesignPanel* page) { designPanel_ = page; }
    ZelkDesignPanel* getDesignPanel() const { return designPanel_; }
    void setCableSetView(CableSetView* view) { cableSetView_ = view; }
    CableSetView* getCableSetView() const { return cableSetView_; }
    void setKeyboard(AKeyboard* keyboard) { keyboard_ = keyboard; }
    AKeyboard* getKeyboard() const { return keyboard_; }
    void setToolbar(ZelkBar* toolbar);
    ZelkBar* getToolbar() const { return toolbar_; }
    void setFrame(AFrame* frame) { frame_ = frame; }
    AFrame* getFrame() const { return frame_; }

    // The joystick read-outs: the widget, then the text it shows.
    void setPad1X(ADisplay* display) { pads_[kPad1X] = display; }
    void setPad1Y(ADisplay* display) { pads_[kPad1Y] = display; }
    void setPad2X(ADisplay* display) { pads_[kPad2X] = display; }
    void setPad2Y(ADisplay* display) { pads_[kPad2Y] = display; }
    void setPad1X(const char* text) { PadText(kPad1X, text); }
    void setPad1Y(const char* text) { PadText(kPad1Y, text); }
    void setPad2X(const char* text) { PadText(kPad2X, text); }
    void setPad2Y(const char* text) { PadText(kPad2Y, text); }

    // The toolbar's modified mark on the preset name.
    void presetClean();
    void presetModified();

    // The toolbar's 0..1 against the cable panel's tension of 2.5 to 20;
    // 0 without a cable panel.
    void setCableTension(double value) override;
    double getCableTension() override;
    void setFingerActive(bool active);
    void setCableFilterAll(bool all);
    void setCableFilterSolo(bool solo);
    void setCableFilterRed(bool show);
    void setCableFilterYellow(bool show);
    void setCableFilterGreen(bool show);
    void setCableFilterBlue(bool show);
    void setCableFilterWhite(bool show);

    void setScrollOffset(int offset);
    int getScrollOffset() const;
    void enableScroll(bool enabled);
    void setAutoScroll(bool autoScroll);
    // Drops the cable panel's surface and closes the root frame.
    void close();

private:
    static constexpr int kPad1X = 0;
    static constexpr int kPad1Y = 1;
    static constexpr int kPad2X = 2;
    static constexpr int kPad2Y = 3;
    static constexpr int kNbrPads = 4;

    void PadText(int pad, const char* text);
    void EffectPairEcho(int index);

    // Made and freed under sStylesLock_.
    static void createKnobStyles();
    static void createConnectorStyles();
    static void createSwitchStyles();
    static void deleteStyles();

    ACablePanel* cabledPanel_ = nullptr;
    ZelkKeyboardPanel* keyboardPanel_ = nullptr;
    ZelkPanel* contentPanel_ = nullptr;
    ZelkSequencerPanel* sequencerPanel_ = nullptr;
    ZelkDesignPanel* designPanel_ = nullptr;
    CableSetView* cableSetView_ = nullptr;
    AKeyboard* keyboard_ = nullptr;
    ZelkBar* toolbar_ = nullptr;
    std::array<ADisplay*, kNbrPads> pads_{};
    AFrame* frame_ = nullptr;

    // Shared by every instance of the process, under sStylesLock_.
    static std::mutex sStylesLock_;
    static int sRegisterCount_;
    static std::unique_ptr<std::array<AKnobStyle, kNbrKnobStyles>> sKnobStyles_;
    static std::unique_ptr<std::array<ACableConnectorStyle, kNbrConnectorStyles>> sConnectorStyles_;
    static std::unique_ptr<std::array<ASwitchStyle, kNbrSwitchStyles>> sSwitchStyles_;
};
