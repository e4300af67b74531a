#pragma once
#include "AudioEffect.h"

// The VST 2.x extensions over AudioEffect: MIDI events, pins, identity
// strings, capabilities, and the host services of the 2.x callback (time
// information, MIDI wish, edit gestures, window size, host strings).
class AudioEffectX : public AudioEffect
{
public:
    using AudioEffect::AudioEffect;

    VstIntPtr dispatcher(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt) override;

    // Host MIDI for the coming block; returns 1 when taken.
    virtual VstInt32 processEvents(VstEvents*) { return 0; }
    virtual bool getInputProperties(VstInt32, VstPinProperties*) { return false; }
    virtual bool getOutputProperties(VstInt32, VstPinProperties*) { return false; }
    virtual bool getProgramNameIndexed(VstInt32, VstInt32, char*) { return false; }
    virtual bool copyProgram(VstInt32) { return false; }
    virtual bool getEffectName(char*) { return false; }
    virtual bool getVendorString(char*) { return false; }
    virtual bool getProductString(char*) { return false; }
    virtual VstInt32 getVendorVersion() { return 0; }
    virtual VstIntPtr vendorSpecific(VstInt32, VstIntPtr, void*, float) { return 0; }
    // 1 yes, -1 no, 0 does not know.
    virtual VstInt32 canDo(char*) { return 0; }
    // The synthesizer flag answers the synthesizer category; otherwise none.
    virtual VstPlugCategory getPlugCategory();
    // Where the host placed the editor; true when taken.
    virtual bool setViewPosition(VstInt32, VstInt32) { return false; }
    // MIDI program names, by channel; the records behind `ptr` are the host's.
    virtual VstInt32 getMidiProgramName(VstInt32, void*) { return 0; }
    virtual VstInt32 getCurrentMidiProgram(VstInt32, void*) { return -1; }
    virtual VstInt32 getMidiProgramCategory(VstInt32, void*) { return 0; }
    virtual bool hasMidiProgramsChanged(VstInt32) { return false; }
    virtual bool getMidiKeyName(VstInt32, void*) { return false; }

    // Host services.
    bool wantEvents(VstInt32 filter = 1);
    // Null when the host gives none.
    VstTimeInfo* getTimeInfo(VstInt32 filter);
    bool beginEdit(VstInt32 index);
    bool endEdit(VstInt32 index);
    bool sizeWindow(VstInt32 width, VstInt32 height);
    bool getHostVendorString(char* text);
    bool getHostProductString(char* text);
    bool updateDisplay();
};
