#include "ZelkEditor.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "AFrame.h"
#include "BitmapManager.h"
#include "CFrame.h"
#include "ControlMapClient.h"
#include "GuiUtilities.h"
#include "KorvanerZelk.h"
#include "KorvanerZelkPrefs.h"
#include "ParamDefaults.h"
#include "ParameterRackWrites.h"
#include "PresetTree.h"
#include "ZelkBar.h"
#include "ZelkConnectionManager.h"
#include "ZelkGuiInterface.h"
#include "ZelkInterface.h"
#include "ZelkPanel.h"
#include "jucePreferencesManagerImplementation.h"

using VSTGUI::CFrame;
using VSTGUI::CPoint;
using VSTGUI::CRect;

namespace
{
constexpr int kToolbarBackground = 9100;

jucePreferencesManagerImplementation& Prefs()
{
    return jucePreferencesManagerImplementation::instance();
}

// A rectangle from x to x + width across and between y0 and y1 down,
// whichever of the two is higher.
CRect Band(long x, long y0, long y1)
{
    return CRect(x, std::min(y0, y1), x + ZelkPanel::kWidth, std::max(y0, y1));
}
} // namespace

ZelkEditor::ZelkEditor(AudioEffect* effect) : AEffGUIEditor(effect)
{
    const juce::String kept = Prefs().getPrefValueIfExists(KorvanerZelkPrefs::kKzrPrefWindowHeight, {});
    windowHeight_ = storedHeight_ = AdmittedHeight(kept.toRawUTF8());
    if (IsRTAS())
        windowHeight_ = kRTASWindowHeight;
    rect_ = {0, 0, static_cast<short>(windowHeight_), ZelkPanel::kWidth};
    BitmapManager::regist();
}

ZelkEditor::~ZelkEditor()
{
    close();
    BitmapManager::unregist();
}

int ZelkEditor::AdmittedHeight(const char* text)
{
    if (text == nullptr)
        return kDefaultWindowHeight;
    const juce::String t = juce::String(text).trim();
    if (t.isEmpty() || !t.containsOnly("-0123456789") || t.lastIndexOfChar('-') > 0 || t.length() > 9)
        return kDefaultWindowHeight;
    const int height = t.getIntValue();
    if (height <= 0)
        return kDefaultWindowHeight;
    return std::clamp(height, kMinWindowHeight, kMaxWindowHeight);
}

CKorvaner* ZelkEditor::Plugin() const
{
    return dynamic_cast<CKorvaner*>(getEffect());
}

bool ZelkEditor::IsRTAS() const
{
    CKorvaner* k = Plugin();
    return k != nullptr && k->isRunningRTAS();
}

bool ZelkEditor::getRect(ERect** rect)
{
    if (rect == nullptr)
        return false;
    if (hostFrame_ != nullptr && !hostFrame_->isDirty())
    {
        const CRect& r = hostFrame_->getViewSize();
        rect_ = {static_cast<short>(r.top), static_cast<short>(r.left), static_cast<short>(r.bottom),
                 static_cast<short>(r.right)};
    }
    *rect = &rect_;
    return true;
}

bool ZelkEditor::open(void* systemWindow)
{
    CKorvaner* k = Plugin();
    if (k == nullptr)
        return false;
    // A host opening twice gets one window: the first is closed.
    if (hostFrame_ != nullptr)
        close();
    AEffGUIEditor::open(systemWindow);
    long x = 0;
    long y = 0;
    k->getViewPosition(x, y);
    // The height is read before the build: the content panel keeps it as
    // the height the user chose, the one close stores again.
    storedHeight_ = AdmittedHeight(
        Prefs().getPrefValue(KorvanerZelkPrefs::kKzrPrefWindowHeight, juce::String(kDefaultWindowHeight)).toRawUTF8());
    if (!IsRTAS())
        windowHeight_ = storedHeight_;
    // The host does not change under an open window; asking it at every
    // idle is a call into the host and a string each time.
    audioUnit_ = k->isRunningAudioUnit();
    BuildViews(x, y);
    hostFrame_ = std::make_unique<CFrame>(Band(x, y, y + windowHeight_), systemWindow, this);

    rootFrame_->setFrame(hostFrame_.get());
    hostFrame_->addView(rootFrame_);
    toolbar_ = new ZelkBar(CRect(x, y, x + ZelkPanel::kWidth, y + ZelkPanel::kToolbarHeight), hostFrame_.get(),
                           ZelkGuiInterface::getBitmap(kToolbarBackground), facade_.get(), panel_);
    toolbar_->invalid();
    guiInterface_->setToolbar(toolbar_);
    hostFrame_->addView(toolbar_);

    panel_->setSizeHeight(storedHeight_);
    windowHeight_ = storedHeight_;
    rect_ = {0, 0, static_cast<short>(windowHeight_), ZelkPanel::kWidth};
    // The keyboard just built shows no key held: the held ones go to it at
    // the next idle.
    shown_.fill(false);
    keysMarked_.store(true, std::memory_order_release);
    gui_ = guiInterface_.get();
    opened_ = true;
    return true;
}

void ZelkEditor::BuildViews(long x, long y)
{
    if (rootFrame_ != nullptr)
        return;
    CKorvaner* k = Plugin();
    CRect area = Band(x, y + ZelkPanel::kToolbarHeight, y + windowHeight_);
    CPoint offset(x, y);
    rootFrame_ = new AFrame(area, this, 0, nullptr, offset, nullptr, nullptr, nullptr);
    facade_ = std::make_unique<ZelkInterface>(k, this);
    guiInterface_ = std::make_unique<ZelkGuiInterface>();
    connections_ = std::make_unique<ZelkConnectionManager>(facade_.get(), guiInterface_.get());
    facade_->setGuiInterface(guiInterface_.get());
    facade_->setConnectionManager(connections_.get());
    guiInterface_->setInstrumentInterface(facade_.get());
    guiInterface_->setFrame(rootFrame_);

    // The racks are built on the patch as it stands.
    racks_.Load([k](int index) { return k->getParameter(index); });
    panel_ = new ZelkPanel(rootFrame_, facade_.get(), guiInterface_.get(), connections_.get(), storedHeight_);
    panel_->setBounds(0, 0, ZelkPanel::kWidth, ZelkPanel::kHeight);
    std::vector<int> inputs;
    for (const auto& entry : connections_->getAudioInputs())
        inputs.push_back(entry.first);
    rackWrites_ = std::make_unique<ParameterRackWrites>(*facade_, std::move(inputs));
    racks_.setWrites(rackWrites_.get());

    rootFrame_->setContentPanel(panel_);
    rootFrame_->enableScroll(true);
    rootFrame_->setScrollOffset(ZelkPanel::pageOffset(ZelkPanel::DESIGN_PAGE));
}

void ZelkEditor::close()
{
    AEffGUIEditor::close();
    if (opened_ && panel_ != nullptr)
    {
        Prefs().setPrefIntValue(KorvanerZelkPrefs::kKzrPrefWindowHeight, panel_->getStoredHeight());
        std::printf("check:%d\n", Prefs().getPrefIntValue(KorvanerZelkPrefs::kKzrPrefWindowHeight, 0));
        std::fflush(stdout);
    }
    opened_ = false;
    if (rootFrame_ == nullptr)
        return;
    // From the outside in: nothing more reaches the window, then the views
    // go, then the helpers the views pointed at, then the host frame that
    // held the views.
    DetachWindow();
    ReleaseViews();
    // The cable registry is registered with the GUI interface, and the
    // facade points at both.
    connections_.reset();
    facade_.reset();
    guiInterface_.reset();
    hostFrame_.reset();
}

void ZelkEditor::DetachWindow()
{
    // Echoes wait in the store from now on; the next window takes them.
    gui_ = nullptr;
    racks_.setWrites(nullptr);
    rackWrites_.reset();
    // The learn window lives in the tree about to go.
    facade_->closeLearnWindow();
    rootFrame_->close();
    guiInterface_->setToolbar(nullptr);
}

// The views are counted: the host frame's reference is the last one, so
// taking them out of it deletes them (the root frame deletes its panel).
void ZelkEditor::ReleaseViews()
{
    if (hostFrame_ != nullptr)
    {
        hostFrame_->removeView(toolbar_, true);
        hostFrame_->removeView(rootFrame_, true);
    }
    else
        rootFrame_->forget();
    toolbar_ = nullptr;
    rootFrame_ = nullptr;
    panel_ = nullptr;
}

void ZelkEditor::idle()
{
    const std::int64_t now = getTimeMillis();
    const bool throttled = now - lastIdle_ < kRepaintMs;
    Deliver();
    if (rootFrame_ != nullptr)
        IdleRoot(throttled, now);
    if (!throttled)
        lastIdle_ = now;
    AEffGUIEditor::idle();
    if (hostFrame_ != nullptr && !throttled)
        hostFrame_->idle();
    if (CKorvaner* k = Plugin())
        k->IdleFunction();
    PollTree();
    if (facade_ != nullptr)
        facade_->getControlMapClient().handleAssignmentRequest();
}

void ZelkEditor::IdleRoot(bool throttled, std::int64_t now)
{
    if (hostFrame_ != nullptr)
    {
        // The window's place is looked at now and then (the server itself
        // is asked only after it told of a move); the mouse's, a round trip
        // to the server, only where it is used.
        VSTGUI::CCoord x = 0;
        VSTGUI::CCoord y = 0;
        if (now - lastPosition_ >= kPositionMs || now < lastPosition_)
        {
            lastPosition_ = now;
            if (hostFrame_->getPosition(x, y))
                rootFrame_->setCurrentPosition(static_cast<int>(x), static_cast<int>(y));
        }
        if (audioUnit_)
        {
            CPoint where;
            hostFrame_->getCurrentMouseLocation(where);
            if (rootFrame_->isVisible())
            {
                if (change_.exchange(false, std::memory_order_relaxed))
                    rootFrame_->idle(static_cast<int>(where.x), static_cast<int>(where.y));
                else if (!throttled)
                    rootFrame_->idlevst(static_cast<int>(where.x), static_cast<int>(where.y));
            }
            if (toolbar_ != nullptr && !throttled && toolbar_->isVisible())
                toolbar_->invalid();
        }
        else if (!throttled && rootFrame_->isVisible())
        {
            const CPoint& last = rootFrame_->getLastPoint();
            rootFrame_->idlevst(static_cast<int>(last.x), static_cast<int>(last.y));
        }
    }
    if (toolbar_ != nullptr)
        toolbar_->idle();
}

void ZelkEditor::PollTree()
{
    const int c = pollCountdown_--;
    if (c >= 0)
        return;
    ++treePolls_;
    if (PresetTree* tree = PresetTree::Shared())
        tree->UpdateSessionTree();
    pollCountdown_ = kTreePollIdles;
}

void ZelkEditor::Deliver()
{
    if (gui_ == nullptr)
        return;
    echos_.Diffuse(*gui_);
    if (auto* zelk = dynamic_cast<ZelkGuiInterface*>(gui_))
        DeliverKeys(*zelk);
    if (toolbar_ == nullptr)
        return;
    if (programMarked_.exchange(false, std::memory_order_acquire))
        toolbar_->programChanged();
    if (channelMarked_.exchange(false, std::memory_order_acquire))
        toolbar_->setMidiChannel(channel_.load(std::memory_order_relaxed));
}

void ZelkEditor::DeliverKeys(ZelkGuiInterface& gui)
{
    if (!keysMarked_.exchange(false, std::memory_order_acquire))
        return;
    for (int key = 0; key < kNbrKeys; ++key)
    {
        const bool held = held_[key].load(std::memory_order_relaxed);
        if (held == shown_[key])
            continue;
        shown_[key] = held;
        if (held)
            gui.sendNoteOn(key);
        else
            gui.sendNoteOff(key);
    }
}

bool ZelkEditor::onKeyDown(VstKeyCode& key)
{
    return rootFrame_ != nullptr && rootFrame_->keyDown(key);
}

bool ZelkEditor::onWheel(float distance)
{
    if (hostFrame_ == nullptr)
        return false;
    CPoint where;
    hostFrame_->getCurrentMouseLocation(where);
    return hostFrame_->onWheel(where, distance, hostFrame_->getCurrentMouseButtons());
}

void ZelkEditor::setParameter(int index, float value)
{
    change_.store(true, std::memory_order_relaxed);
    // The slot decision and its unplugging are made now, before the rest of
    // a patch being applied reaches its cables.
    if (index >= kIndexPremierRack && index <= kIndexDernierRack)
        racks_.SlotEcho(index, value);
    if (index < kIndexSurbrillance)
        echos_.Ecrire(index, value);
    else
        echos_.EcrireSurbrillance(index - kIndexSurbrillance, value);
}

void ZelkEditor::sendNoteOn(int key)
{
    if (key < 0 || key >= kNbrKeys)
        return;
    held_[key].store(true, std::memory_order_relaxed);
    keysMarked_.store(true, std::memory_order_release);
}

void ZelkEditor::sendNoteOff(int key)
{
    if (key == kAllKeys)
        for (auto& k : held_)
            k.store(false, std::memory_order_relaxed);
    else if (key >= 0 && key < kNbrKeys)
        held_[key].store(false, std::memory_order_relaxed);
    else
        return;
    keysMarked_.store(true, std::memory_order_release);
}

void ZelkEditor::programChanged()
{
    programMarked_.store(true, std::memory_order_release);
}

void ZelkEditor::MidiChannelChanged(long channel)
{
    channel_.store(channel, std::memory_order_relaxed);
    channelMarked_.store(true, std::memory_order_release);
}
