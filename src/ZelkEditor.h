#pragma once
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>

#include "AEffGUIEditor.h"
#include "CControlListener.h"
#include "ParameterEchoStore.h"
#include "RackModel.h"

class AFrame;
class AudioEffect;
class CKorvaner;
class GuiInterface;
class ParameterRackWrites;
class ZelkBar;
class ZelkConnectionManager;
class ZelkGuiInterface;
class ZelkInterface;
class ZelkPanel;
namespace VSTGUI
{
class CFrame;
}

// The plug-in's editor: created with the plug-in and kept for its whole
// life, window open or not. Opening builds the window's objects: the host
// frame, the toolbar across the top and below it the root frame carrying
// the scrolled content panel, with the two facades and the cable registry
// beside them; closing destroys them, and the next open builds new ones.
//
// The plug-in tells it of every parameter change, note, program change and
// MIDI channel on whatever thread they happen, while the GUI thread builds
// and frees the window. Those calls touch only what this object keeps for
// the plug-in's life (echo store, held keys, program and channel marks, the
// rack model); the idle passes them to the window's objects, if any.
class ZelkEditor : public VSTGUI::AEffGUIEditor, public VSTGUI::CControlListener
{
public:
    // Indices from this one up address the editor's highlight channel.
    static constexpr int kIndexSurbrillance = 100000;
    static constexpr int kDefaultWindowHeight = 646;
    static constexpr int kRTASWindowHeight = 1200;
    // Window heights the preferences may ask for; others are brought within.
    static constexpr int kMinWindowHeight = 400;
    static constexpr int kMaxWindowHeight = 1360;
    // Repaints at most this often.
    static constexpr std::int64_t kRepaintMs = 34;
    // Asks the window system where the window is at most this often: its
    // moves swing the cables.
    static constexpr std::int64_t kPositionMs = 100;
    // Idles between two polls of the preset tree, after the first poll on
    // the second idle.
    static constexpr int kTreePollIdles = 40;
    static constexpr int kNbrKeys = 128;
    // sendNoteOff of this key releases every key.
    static constexpr int kAllKeys = -1;

    // `effect`: the plug-in; may be null (an editor with nothing to show).
    explicit ZelkEditor(AudioEffect* effect = nullptr);
    ~ZelkEditor() override;

    bool getRect(ERect** rect) override;
    bool open(void* systemWindow) override;
    void close() override;
    void idle() override;
    bool onKeyDown(VstKeyCode& key) override;
    // A mouse-wheel step the host passes on; true when the editor used it.
    bool onWheel(float distance) override;
    // The echo of every setParameter call, with the index and value it got.
    void setParameter(int index, float value) override;
    virtual void sendNoteOn(int key);
    virtual void sendNoteOff(int key);
    virtual void programChanged();
    void MidiChannelChanged(long channel);
    void valueChanged(VSTGUI::CControl*) override {}

    // The height a "windowheight" preference gives: the default for text
    // or a value of 0 or less, else the value within the allowed heights.
    static int AdmittedHeight(const char* text);

    // The listener registry the echoes go to on the idle. Open sets it to
    // the window's GUI interface; tests without a window may set their own.
    // Not owned.
    void setGuiInterface(GuiInterface* gui) { gui_ = gui; }
    GuiInterface* getGuiInterface() const { return gui_; }

    // Which module stands in which rack slot, for the plug-in's whole life.
    RackModel& Racks() { return racks_; }

    // The time of the last repaint pass, and how often the preset tree was
    // polled.
    std::int64_t getLastRepaint() const { return lastIdle_; }
    int getTreePolls() const { return treePolls_; }

    // The window's objects, null while closed.
    VSTGUI::CFrame* getHostFrame() const { return hostFrame_.get(); }
    AFrame* getRootFrame() const { return rootFrame_; }
    ZelkPanel* getPanel() const { return panel_; }
    ZelkBar* getToolbar() const { return toolbar_; }
    ZelkInterface* getFacade() const { return facade_.get(); }
    int getWindowHeight() const { return windowHeight_; }

private:
    CKorvaner* Plugin() const;
    bool IsRTAS() const;
    void BuildViews(long x, long y);
    // The steps of close, in their order.
    void DetachWindow();
    void ReleaseViews();
    // The notifications kept since the last idle, passed on.
    void Deliver();
    void DeliverKeys(ZelkGuiInterface& gui);
    void IdleRoot(bool throttled, std::int64_t now);
    void PollTree();

    std::unique_ptr<VSTGUI::CFrame> hostFrame_;
    // Whether the open window's host is the Audio Unit wrapper.
    bool audioUnit_ = false;
    AFrame* rootFrame_ = nullptr;
    std::unique_ptr<ZelkInterface> facade_;
    std::unique_ptr<ZelkGuiInterface> guiInterface_;
    std::unique_ptr<ZelkConnectionManager> connections_;
    std::unique_ptr<ParameterRackWrites> rackWrites_;
    ZelkPanel* panel_ = nullptr;
    ZelkBar* toolbar_ = nullptr;
    int pollCountdown_ = 0;
    int treePolls_ = 0;
    int windowHeight_ = kDefaultWindowHeight;
    int storedHeight_ = kDefaultWindowHeight;
    std::int64_t lastIdle_ = -1;
    std::int64_t lastPosition_ = -1;
    bool opened_ = false;
    ERect rect_{};

    // Written by any thread, read and cleared by the idle.
    std::atomic<bool> change_{false};
    ParameterEchoStore echos_;
    std::array<std::atomic<bool>, kNbrKeys> held_{};
    std::atomic<bool> keysMarked_{false};
    std::atomic<bool> programMarked_{false};
    std::atomic<long> channel_{0};
    std::atomic<bool> channelMarked_{false};
    RackModel racks_;

    // The keys the on-screen keyboard shows held; GUI thread.
    std::array<bool, kNbrKeys> shown_{};
    GuiInterface* gui_ = nullptr;
};
