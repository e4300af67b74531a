#include "AEffGUIEditor.h"

#include <chrono>

// The X display's connection is told apart from JUCE's own message queue.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_events/juce_events.h>
#include <juce_events/native/juce_linux_EventLoopInternal.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "AudioEffectX.h"
#include "CFrameFenetre.h"

namespace juce
{
// JUCE's own pump of its Linux message queue; not in its public headers.
bool dispatchNextMessageOnSystemQueue(bool returnIfNoPendingMessages);
} // namespace juce

namespace VSTGUI
{
AEffGUIEditor::AEffGUIEditor(AudioEffect* effect) : effect_(effect)
{
}

void AEffGUIEditor::setRect(short width, short height)
{
    rect_.top = 0;
    rect_.left = 0;
    rect_.bottom = height;
    rect_.right = width;
}

bool AEffGUIEditor::getRect(ERect** rect)
{
    if (rect == nullptr)
        return false;
    *rect = &rect_;
    return true;
}

bool AEffGUIEditor::open(void* parent)
{
    fenetreHote_ = parent;
    juce::MessageManager::getInstance()->setCurrentThreadAsMessageThread();
    ouvert_ = true;
    return true;
}

void AEffGUIEditor::close()
{
    ouvert_ = false;
    fenetreHote_ = nullptr;
}

namespace
{
std::int64_t MaintenantMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// A menu, a dialog, a shown tooltip or a JUCE control inside the editor's
// window (a text field being edited, its caret blinking) runs on JUCE's
// timers and deferred calls, which must then come at every idle; an
// editor's own window does not.
bool FenetreJuceOuverte()
{
    const juce::Desktop& bureau = juce::Desktop::getInstance();
    for (int i = 0; i < bureau.getNumComponents(); ++i)
    {
        const juce::Component* c = bureau.getComponent(i);
        if (c == nullptr || !c->isVisible())
            continue;
        if (dynamic_cast<const CFrameFenetre*>(c) == nullptr || c->getNumChildComponents() > 0)
            return true;
    }
    return false;
}

int ConnexionX()
{
    auto* systeme = juce::XWindowSystem::getInstanceWithoutCreating();
    ::Display* affichage = systeme != nullptr ? systeme->getDisplay() : nullptr;
    return affichage != nullptr ? ConnectionNumber(affichage) : -1;
}
} // namespace

void AEffGUIEditor::idle()
{
    if (!ouvert_)
        return;
    // The display's events (mouse, keys, exposures) are read on every idle,
    // for a quick answer to the hand. The display's events are often read
    // into Xlib's own queue by a reply the painting waited for: the
    // connection then shows nothing to read and a poll would leave them
    // there for good, so the reader is called whatever the poll says; it
    // takes only what is already there.
    const int x = ConnexionX();
    const std::int64_t maintenant = MaintenantMs();
    if (maintenant - dernierePompe_ < kPompeMs && maintenant >= dernierePompe_ && !FenetreJuceOuverte())
    {
        if (x >= 0)
            juce::LinuxEventLoopInternal::invokeEventLoopCallbackForFd(x);
        return;
    }
    // JUCE's own queue carries its timers, always due, whose every hand-off
    // wakes JUCE's timer thread: it is drained less often than the display
    // is read, unless a menu or a dialog needs it. The editor's window paints itself in its idle, not on JUCE's
    // refresh timer, so nothing it shows waits for this.
    dernierePompe_ = maintenant;
    for (int fd : juce::LinuxEventLoopInternal::getRegisteredFds())
        juce::LinuxEventLoopInternal::invokeEventLoopCallbackForFd(fd);
    for (int i = 0; i < kMessagesParIdle; ++i)
        if (!juce::dispatchNextMessageOnSystemQueue(true))
            break;
}

bool AEffGUIEditor::setKnobMode(int mode)
{
    knobMode_ = mode;
    return true;
}

bool AEffGUIEditor::onWheel(float)
{
    return false;
}

void AEffGUIEditor::setParameter(int, float)
{
}

bool AEffGUIEditor::beginEdit(int index)
{
    auto* x = dynamic_cast<AudioEffectX*>(effect_);
    return x != nullptr && x->beginEdit(index);
}

bool AEffGUIEditor::endEdit(int index)
{
    auto* x = dynamic_cast<AudioEffectX*>(effect_);
    return x != nullptr && x->endEdit(index);
}
} // namespace VSTGUI
