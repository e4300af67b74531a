/*
 * Answers the VST 2.x plug-in opcodes by routing each one to a virtual hook and turning the hook's
 * result into the integer the host expects. It also wraps the 2.x host requests as typed calls
 * through AppelHote. Opcodes that hand over a buffer or record in ptr answer 0 when ptr is null,
 * so those hooks never see a null pointer. Any opcode not listed falls through to AudioEffect's
 * dispatcher. The host requests return true only when the host answers non-zero.
 */
#include "AudioEffectX.h"

VstIntPtr AudioEffectX::dispatcher(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt)
{
    switch (opcode)
    {
    case effProcessEvents: return ptr ? processEvents(static_cast<VstEvents*>(ptr)) : 0;
    case effGetProgramNameIndexed:
        // The hook receives value first and index second; a null buffer and a false hook both
        // answer 0.
        return ptr && getProgramNameIndexed(static_cast<VstInt32>(value), index, static_cast<char*>(ptr)) ? 1 : 0;
    case effGetInputProperties:
        return ptr && getInputProperties(index, static_cast<VstPinProperties*>(ptr)) ? 1 : 0;
    case effGetOutputProperties:
        return ptr && getOutputProperties(index, static_cast<VstPinProperties*>(ptr)) ? 1 : 0;
    case effGetPlugCategory: return getPlugCategory();
    case effGetEffectName: return ptr && getEffectName(static_cast<char*>(ptr)) ? 1 : 0;
    case effGetVendorString: return ptr && getVendorString(static_cast<char*>(ptr)) ? 1 : 0;
    case effGetProductString: return ptr && getProductString(static_cast<char*>(ptr)) ? 1 : 0;
    case effGetVendorVersion: return getVendorVersion();
    case effVendorSpecific: return vendorSpecific(index, value, ptr, opt);
    case effCanDo: return ptr ? canDo(static_cast<char*>(ptr)) : 0;
    // Answered here without a hook, with the version constant of the ABI header.
    case effGetVstVersion: return kVstVersion;
    case vst::kEffCopyProgram: return copyProgram(index) ? 1 : 0;
    // The two coordinates arrive in index and value, and value is narrowed to 32 bits.
    case vst::kEffSetViewPosition: return setViewPosition(index, static_cast<VstInt32>(value)) ? 1 : 0;
    case vst::kEffGetMidiProgramName: return getMidiProgramName(index, ptr);
    // Passed through unchanged, so the hook's default of -1 reaches the host as -1, unlike the
    // boolean opcodes mapped to 1 or 0.
    case effGetCurrentMidiProgram: return getCurrentMidiProgram(index, ptr);
    case vst::kEffGetMidiProgramCategory: return getMidiProgramCategory(index, ptr);
    case vst::kEffHasMidiProgramsChanged: return hasMidiProgramsChanged(index) ? 1 : 0;
    case vst::kEffGetMidiKeyName: return getMidiKeyName(index, ptr) ? 1 : 0;
    // Every opcode of the 1.x set, and any unknown one, goes to the base class.
    default: return AudioEffect::dispatcher(opcode, index, value, ptr, opt);
    }
}

VstPlugCategory AudioEffectX::getPlugCategory()
{
    // Only the synthesizer flag on the plug-in's AEffect selects a category; otherwise the raw
    // value 0 is cast to the category type.
    return (getAeffect()->flags & effFlagsIsSynth) ? kPlugCategSynth : static_cast<VstPlugCategory>(0);
}

bool AudioEffectX::wantEvents(VstInt32 filter)
{
    // The filter travels in the value argument, not in index.
    return AppelHote(audioMasterWantMidi, 0, filter, nullptr, 0.0f) != 0;
}

VstTimeInfo* AudioEffectX::getTimeInfo(VstInt32 filter)
{
    // The host's integer answer is reinterpreted as a pointer to its time record, so an answer of
    // 0 gives null.
    return reinterpret_cast<VstTimeInfo*>(AppelHote(audioMasterGetTime, 0, filter, nullptr, 0.0f));
}

bool AudioEffectX::beginEdit(VstInt32 index)
{
    return AppelHote(audioMasterBeginEdit, index, 0, nullptr, 0.0f) != 0;
}

bool AudioEffectX::endEdit(VstInt32 index)
{
    return AppelHote(audioMasterEndEdit, index, 0, nullptr, 0.0f) != 0;
}

bool AudioEffectX::sizeWindow(VstInt32 width, VstInt32 height)
{
    return AppelHote(audioMasterSizeWindow, width, height, nullptr, 0.0f) != 0;
}

bool AudioEffectX::getHostVendorString(char* text)
{
    // Emptied first, so a host that answers without writing leaves an empty string, not stale
    // bytes; text must not be null.
    text[0] = 0;
    return AppelHote(audioMasterGetVendorString, 0, 0, text, 0.0f) != 0;
}

bool AudioEffectX::getHostProductString(char* text)
{
    text[0] = 0;
    return AppelHote(audioMasterGetProductString, 0, 0, text, 0.0f) != 0;
}

bool AudioEffectX::updateDisplay()
{
    // Uses the opcode number from VstAbi.h that the fst header leaves unnamed.
    return AppelHote(vst::kAudioMasterUpdateDisplay, 0, 0, nullptr, 0.0f) != 0;
}
