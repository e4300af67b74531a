#include "AEffGUIEditor.h"

#include <juce_events/juce_events.h>
#include <juce_events/native/juce_linux_EventLoopInternal.h>

#include "AudioEffectX.h"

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

void AEffGUIEditor::idle()
{
    if (!ouvert_)
        return;
    // The display's events are often read into Xlib's own queue by a reply
    // the painting waited for: the connection then shows nothing to read and
    // JUCE's poll below would leave them there for good. Each watched
    // connection's reader is called once per idle; it takes only what is
    // already there.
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
