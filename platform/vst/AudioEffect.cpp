/*
 * Binds the C AEffect record the host holds to a C++ object. The constructor fills the record with
 * static trampolines and stores this in its object field, and each trampoline recovers the
 * instance through Objet and makes the matching virtual call. dispatcher maps host opcodes to
 * virtuals, guarding null buffers and program numbers, and passes editor opcodes on only when an
 * editor is set. The instance owns its editor and deletes it on replacement or destruction.
 * effClose deletes the instance itself, so it must be the host's last call.
 */
#include "AudioEffect.h"

#include <algorithm>
#include <cstdint>

AudioEffect::AudioEffect(audioMasterCallback host, VstInt32 numPrograms, VstInt32 numParams)
    : numPrograms_(numPrograms), numParams_(numParams), host_(host)
{
    // These are defaults (one input, two outputs, version 1) that subclasses change through
    // setNumInputs and the other protected setters.
    cEffect_.magic = kEffectMagic;
    cEffect_.dispatcher = &AudioEffect::sDispatcher;
    cEffect_.process = &AudioEffect::sProcess;
    cEffect_.setParameter = &AudioEffect::sSetParameter;
    cEffect_.getParameter = &AudioEffect::sGetParameter;
    cEffect_.processReplacing = &AudioEffect::sProcessReplacing;
    cEffect_.numPrograms = numPrograms;
    cEffect_.numParams = numParams;
    cEffect_.numInputs = 1;
    cEffect_.numOutputs = 2;
    // Every static trampoline reads this back through Objet, so the record is usable only while
    // this instance lives.
    cEffect_.object = this;
    cEffect_.version = 1;
}

AudioEffect::~AudioEffect()
{
    delete editor_;
}

void AudioEffect::setEditor(AEffEditor* editor)
{
    // Without this check, setting the current editor again would delete it and keep a dangling
    // pointer.
    if (editor == editor_)
        return;
    delete editor_;
    editor_ = editor;
}

void AudioEffect::Flag(VstIntPtr bit, bool on)
{
    // Only the given bit changes; every other declared flag is left as it was.
    if (on)
        cEffect_.flags |= bit;
    else
        cEffect_.flags &= ~bit;
}

VstIntPtr AudioEffect::AppelHote(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt)
{
    // With no host, 0 is returned, which getMasterVersion reports as an unknown version.
    if (!host_)
        return 0;
    // Callbacks made while the host is still creating the instance pass a
    // null effect, as the version query does.
    return host_(&cEffect_, opcode, index, value, ptr, opt);
}

VstIntPtr AudioEffect::getMasterVersion()
{
    return AppelHote(audioMasterVersion, 0, 0, nullptr, 0.0f);
}

void AudioEffect::setParameterAutomated(VstInt32 index, float value)
{
    // The value is stored locally first, so a host that reads it back through getParameter already
    // sees the new value.
    setParameter(index, value);
    AppelHote(audioMasterAutomate, index, 0, nullptr, value);
}

VstIntPtr AudioEffect::dispatcher(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt)
{
    switch (opcode)
    {
    case effOpen: open(); return 0;
    case effClose:
        // close runs while the object is still whole; the return after the delete touches no
        // member.
        close();
        // The host lets go of the instance here; nothing touches it afterwards.
        delete this;
        return 1;
    case effSetProgram:
        // For example, with numPrograms 4 only 0 to 3 reach setProgram; 4 or -1 is ignored.
        if (value >= 0 && value < numPrograms_)
            setProgram(static_cast<VstInt32>(value));
        return 0;
    case effGetProgram: return getProgram();
    case effSetProgramName:
        // String opcodes without a buffer are ignored.
        if (ptr)
            setProgramName(static_cast<char*>(ptr));
        return 0;
    case effGetProgramName:
        if (ptr)
            getProgramName(static_cast<char*>(ptr));
        return 0;
    case effGetParamLabel:
        if (ptr)
            getParameterLabel(index, static_cast<char*>(ptr));
        return 0;
    case effGetParamDisplay:
        if (ptr)
            getParameterDisplay(index, static_cast<char*>(ptr));
        return 0;
    case effGetParamName:
        if (ptr)
            getParameterName(index, static_cast<char*>(ptr));
        return 0;
    case effSetSampleRate: setSampleRate(opt); return 0;
    case effSetBlockSize: setBlockSize(static_cast<VstInt32>(value)); return 0;
    case effMainsChanged:
        // A nonzero value turns processing on (resume), and zero turns it off (suspend).
        if (value)
            resume();
        else
            suspend();
        return 0;
    case effEditGetRect:
        // getRect writes an ERect pointer through ptr, and its boolean result becomes 1 or 0 for
        // the host.
        if (editor_ && ptr)
            return editor_->getRect(static_cast<ERect**>(ptr)) ? 1 : 0;
        return 0;
    case effEditOpen: return editor_ && editor_->open(ptr) ? 1 : 0;
    case effEditClose:
        if (editor_)
            editor_->close();
        return 0;
    case effEditIdle:
        if (editor_)
            editor_->idle();
        return 0;
    case vst::kEffEditKeyDown:
    case vst::kEffEditKeyUp: return editor_ && EditorKey(opcode, index, value, opt) ? 1 : 0;
    case vst::kEffSetEditKnobMode: return editor_ && editor_->setKnobMode(static_cast<int>(value)) ? 1 : 0;
    case effGetChunk:
        if (!ptr)
            return 0;
        // A nonzero index asks for one preset rather than the whole bank; the returned size is
        // passed straight back.
        return getChunk(static_cast<void**>(ptr), index != 0);
    // For example, a value of 5000000000 reaches setChunk as INT32_MAX, and -7 reaches it as -1.
    case effSetChunk:
        // A missing or empty chunk goes through too: the plug-in decides what
        // it restores. A size beyond 32 bits is held there, not wrapped.
        return setChunk(ptr, static_cast<VstInt32>(std::min<VstIntPtr>(std::max<VstIntPtr>(value, -1), INT32_MAX)),
                        index != 0);
    default: return 0;
    }
}

bool AudioEffect::EditorKey(VstInt32 opcode, VstInt32 index, VstIntPtr value, float opt)
{
    // The host packs the key into the opcode's arguments: the character in
    // index, the virtual key in value and the modifiers in opt.
    VstKeyCode key;
    // virt keeps only the low eight bits of value, and modifier is the float truncated, so opt
    // 2.0f gives 2.
    key.character = index;
    key.virt = static_cast<unsigned char>(value);
    key.modifier = static_cast<unsigned char>(opt);
    return opcode == vst::kEffEditKeyDown ? editor_->onKeyDown(key) : editor_->onKeyUp(key);
}

VstIntPtr AudioEffect::sDispatcher(AEffect* e, int opcode, int index, VstIntPtr value, void* ptr, float opt)
{
    // Relies on object having been set to this instance in the constructor.
    return Objet(e)->dispatcher(opcode, index, value, ptr, opt);
}

void AudioEffect::sProcess(AEffect* e, float** inputs, float** outputs, int frames)
{
    Objet(e)->process(inputs, outputs, frames);
}

void AudioEffect::sProcessReplacing(AEffect* e, float** inputs, float** outputs, int frames)
{
    Objet(e)->processReplacing(inputs, outputs, frames);
}

void AudioEffect::sSetParameter(AEffect* e, int index, float value)
{
    Objet(e)->setParameter(index, value);
}

float AudioEffect::sGetParameter(AEffect* e, int index)
{
    return Objet(e)->getParameter(index);
}
