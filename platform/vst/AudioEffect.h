#pragma once
#include <cstdint>

#include "AEffEditor.h"
#include "VstAbi.h"

// The host-facing core of a VST 2.4 plug-in: owns the AEffect record the host
// holds, turns the host's calls through it into virtual calls, and wraps the
// host callback. Only what this product's plug-in uses is here.
class AudioEffect
{
public:
    // `host` may be null: the instance then talks to no host and declares
    // nothing in its flags.
    AudioEffect(audioMasterCallback host, VstInt32 numPrograms, VstInt32 numParams);
    virtual ~AudioEffect();
    AudioEffect(const AudioEffect&) = delete;
    AudioEffect& operator=(const AudioEffect&) = delete;

    AEffect* getAeffect() { return &cEffect_; }
    audioMasterCallback getHost() const { return host_; }

    // Host opcodes that reach the plug-in, dispatched from dispatcher().
    virtual VstIntPtr dispatcher(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt);

    virtual void open() {}
    virtual void close() {}
    virtual void suspend() {}
    virtual void resume() {}
    virtual void setSampleRate(float sampleRate) { sampleRate_ = sampleRate; }
    virtual void setBlockSize(VstInt32 blockSize) { blockSize_ = blockSize; }
    virtual void processReplacing(float** inputs, float** outputs, VstInt32 frames) = 0;
    // Adds into the outputs instead of overwriting them.
    virtual void process(float** inputs, float** outputs, VstInt32 frames) { processReplacing(inputs, outputs, frames); }

    virtual void setParameter(VstInt32 index, float value) = 0;
    virtual float getParameter(VstInt32 index) = 0;
    // setParameter, then the host is told (audioMasterAutomate).
    virtual void setParameterAutomated(VstInt32 index, float value);

    virtual void setProgram(VstInt32 program) { curProgram_ = program; }
    virtual VstInt32 getProgram() { return curProgram_; }
    virtual void setProgramName(char*) {}
    virtual void getProgramName(char* name) { name[0] = 0; }
    virtual void getParameterLabel(VstInt32, char* label) { label[0] = 0; }
    virtual void getParameterDisplay(VstInt32, char* text) { text[0] = 0; }
    virtual void getParameterName(VstInt32, char* text) { text[0] = 0; }
    // The state as one block the host stores; 0 when programs are not chunks.
    virtual VstInt32 getChunk(void** data, bool isPreset)
    {
        (void)isPreset;
        *data = nullptr;
        return 0;
    }
    virtual VstInt32 setChunk(void*, VstInt32, bool) { return 0; }
    virtual float getVu() { return 0.0f; }

    // The host's VST version; 0 when there is no host or it does not say.
    VstIntPtr getMasterVersion();

    float getSampleRate() const { return sampleRate_; }
    VstInt32 getBlockSize() const { return blockSize_; }
    AEffEditor* getEditor() const { return editor_; }
    // Takes ownership; the previous editor is deleted.
    void setEditor(AEffEditor* editor);

protected:
    // Flag and pin declarations of the constructor.
    void setNumInputs(VstInt32 n) { cEffect_.numInputs = n; }
    void setNumOutputs(VstInt32 n) { cEffect_.numOutputs = n; }
    void setUniqueID(VstInt32 id) { cEffect_.uniqueID = id; }
    void canProcessReplacing(bool on) { Flag(effFlagsCanReplacing, on); }
    void programsAreChunks(bool on) { Flag(effFlagsProgramChunks, on); }
    void hasVu(bool on) { Flag(vst::kEffFlagsHasVu, on); }
    void hasClip(bool on) { Flag(vst::kEffFlagsHasClip, on); }
    void canMono(bool on) { Flag(vst::kEffFlagsCanMono, on); }
    void isSynth(bool on) { Flag(effFlagsIsSynth, on); }
    // The host offers a window only to a plug-in that says it has one.
    void hasEditor(bool on) { Flag(effFlagsHasEditor, on); }
    void Flag(VstIntPtr bit, bool on);

    // One host callback; 0 when there is no host.
    VstIntPtr AppelHote(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt);

    float sampleRate_ = 44100.0f;
    VstInt32 blockSize_ = 1024;
    VstInt32 numPrograms_ = 0;
    VstInt32 numParams_ = 0;
    VstInt32 curProgram_ = 0;

private:
    // A key opcode handed to the editor.
    bool EditorKey(VstInt32 opcode, VstInt32 index, VstIntPtr value, float opt);
    static VstIntPtr sDispatcher(AEffect* e, int opcode, int index, VstIntPtr value, void* ptr, float opt);
    static void sProcess(AEffect* e, float** inputs, float** outputs, int frames);
    static void sProcessReplacing(AEffect* e, float** inputs, float** outputs, int frames);
    static void sSetParameter(AEffect* e, int index, float value);
    static float sGetParameter(AEffect* e, int index);
    static AudioEffect* Objet(AEffect* e) { return static_cast<AudioEffect*>(e->object); }

    audioMasterCallback host_;
    AEffect cEffect_{};
    AEffEditor* editor_ = nullptr;
};
