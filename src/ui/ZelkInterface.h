#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "InstrumentInterface.h"
#include "PresetModifiedMark.h"
#include "VstInstPresetInterface.h"

class AMidiLearnWindow;
class CableTensionControl;
class CCPFileIO;
class CKorvaner;
class ControlMapClient;
class ZelkEditor;

// The editor's instrument facade: every widget, page and the toolbar reach
// the plug-in through it. On the way it expands the editor-only indices
// (oscillator bank drivers, effect switches, the learnt range, the cable
// tension) into the parameter model's indices and back, brackets the user's
// gestures for the host, and marks the preset modified.
//
// Called on the editor's thread. The modified mark is atomic because the
// toolbar reads it at idle.
class ZelkInterface : public InstrumentInterface
{
public:
    // The boxes that tell a file operation that could not be done.
    static constexpr const char* kSaveFailedTitle = "Unable to save";
    static constexpr const char* kCreateFailedTitle = "Unable to create";
    static constexpr const char* kExportFailedTitle = "Unable to export";
    static constexpr const char* kWriteFailedText =
        "The file could not be written. Check that the disk has room and that the folder may be written.";

    ZelkInterface(CKorvaner* plugin, ZelkEditor* editor);
    // Ends every gesture still open: a host must never be left inside one.
    ~ZelkInterface() override;

    void setGuiInterface(GuiInterface* gui) override;
    void setCableTensionControl(CableTensionControl* control) { tension_ = control; }
    PresetModifiedMark& presetMark() { return mark_; }
    // The plug-in's editor object, which keeps the rack model for the plug-in's life.
    ZelkEditor* getEditor() const { return editor_; }

    // ---- Parameter road ----
    void setParameter(int index, float value) override;
    float getParameter(int index) override;
    const char* ParamName(long index) override;
    const char* ParamToValue(long index) override;
    void setFrameSize(int width, int height) override;
    bool isMidiControlable(int index) override;
    void startMidiLearn(int index) override;
    void stopMidiLearn(int index) override;

    // ---- Control maps and learning ----
    void assignControl(Type type, int control, int index) override;
    void clearControl(int index) override;
    Type getControlType(int index) override;
    int getControlId(int index) override;
    void setControlMin(float value) override;
    void setControlMax(float value) override;
    float getControlMin(Type type, int control, int index) override;
    float getControlMax(Type type, int control, int index) override;
    bool isLearningControl() override;
    void startLearningControl(int index) override;
    void stopLearningControl(int index) override;
    // One learn window at a time, owned by the facade: opening closes the
    // one shown, closing hides and frees it. The editor closes it before it
    // frees the widget tree the window shows in.
    void openLearnWindow(AAssignableComponent* control, int index) override;
    void openLearnWindow(APanel* panel, VSTGUI::CPoint where, int index) override;
    void closeLearnWindow() override;
    virtual ControlMapClient& getControlMapClient();
    AMidiLearnWindow* getLearnWindow() const { return learnWindow_.get(); }

    // ---- Knob mode and gestures ----
    int getKnobMode() override;
    bool isParameterAutomatable(int index) override;
    // A gesture on a driver brackets its members; only host parameters
    // (below 344) reach the host, and an end without its begin is dropped.
    void beginParameterAutomated(int index) override;
    void endParameterAutomated(int index) override;
    // Ends every open gesture (the editor closes).
    void endAllGestures();

    // ---- Connections and filters ----
    // The output plugged into a connection parameter's input, -1 for none.
    int getConnection(int index);
    void setConnection(int index, int output);
    // Filter 0..2 to type 0..3, stored as type / 3; other filters: nothing.
    void setFilterType(int filter, int type);
    // The stored type, 0..3; a value outside the list (NaN, huge) gives 0.
    int getFilterType(int filter);
    // The user's click on a filter's type strip: the next type, and the
    // input that type hides is unplugged. Only this click unplugs: a type
    // arriving with a preset or from the host leaves the cables as loaded.
    void stepFilterType(int filter);

    // ---- Presets and banks ----
    long getBankCount();
    long getSubBankCount(long bank);
    long getPresetCount(long bank, long subBank);
    bool isBankWritable(long bank);
    // Whether a save may write the current preset: one listed in "All" is
    // saved into the bank it really lives in, so only a factory one refuses.
    bool isCurrentPresetWritable();
    std::string getPresetName(long bank, long subBank, long preset);
    std::string getBankName(long bank);
    std::string getSubBankName(long bank, long subBank);
    // Renames; a refused name (the tree's answer) changes nothing.
    void setBankName(long bank, const std::string& name);
    void setSubBankName(long bank, long subBank, const std::string& name);
    void setPresetName(long bank, long subBank, long preset, const std::string& name);
    // Whether a real bank, a sub-bank of `bank` or a preset of the sub-bank
    // already bears exactly that name.
    bool bankNameExists(const char* name);
    bool subbankNameExists(long bank, const char* name);
    bool presetNameExists(long bank, long subBank, const char* name);
    long countWritableBanks();
    // The library's change count (0 without a library): menus built from
    // the lists are stale once it moved. Any thread.
    std::uint64_t getTreeChanges();
    long getCurrentBank();
    long getCurrentSubBank();
    long getCurrentPreset();
    // Selects and loads; pulses the sequencer control and clears the mark.
    void setCurrentPreset(long bank, long subBank, long preset);
    // Neither wraps: at either end nothing happens.
    void incrementPreset();
    void decrementPreset();
    // Refused (nothing happens) when they would remove the last writable
    // bank, the last sub-bank of a bank or the last preset of a sub-bank,
    // or anything in a bank that cannot be written.
    void deleteBank(long bank);
    void deleteSubBank(long bank, long subBank);
    void deletePreset(long bank, long subBank, long preset);
    // The file operations below tell a failure in a box and return false;
    // a failed save keeps the modified mark.
    bool save();
    // The current sound into a new bank, a new sub-bank of `bank`, or a new
    // preset of the sub-bank; the two last make the place current first
    // without loading it, so the sound stays.
    bool createBank();
    bool createSubBank(long bank);
    bool createPreset(long bank, long subBank);
    // Saves the current sound at (bank, subBank, preset): a bank, sub-bank
    // or preset one past its list is created, an existing preset is
    // overwritten. A creation that failed writes nothing anywhere else.
    bool saveAs(long bank, long subBank, long preset);
    // Bank files, through the file dialogs: a chosen file is read into a new
    // bank, or the current bank, sub-bank or preset is written into one. A
    // cancelled dialog does nothing.
    void importBank();
    bool exportBank();
    bool exportSubbank();
    bool exportPreset();

    // ---- Lamps and channel ----
    long getCurrentSequencerStep();
    long getLfoStatus(long lfo);
    long getAudioInStatus(int side);
    long getSequencerStatus();
    long getPulseSuiveur(long follower);
    bool getMidiActive();
    bool getNoteStatus(long key);
    void setMidiChannel(long channel);
    long getMidiChannel();
    void restoreAfterModal() {}
    // Whether the plug-in is the effect build rather than the instrument.
    bool isEffectBuild() const;

private:
    void WriteNotesRelease(float value);
    void WriteVoiceCount(float value);
    void Select(long bank, long subBank, long preset);
    void Pulse();
    // Makes a place current without loading it: the sound stays.
    void SelectKeepingSound(long bank, long subBank, long preset);
    using Export = int (VstInstPresetInterface::*)(CCPFileIO*);
    bool ExportAs(const std::string& name, Export write);
    // True when `statut` is a success; otherwise tells the failure.
    static bool Reussi(long statut, const char* titre);
    static int VoiceLimit(float voiceCount);

    CKorvaner* const plugin_;
    ZelkEditor* const editor_;
    CableTensionControl* tension_ = nullptr;
    PresetModifiedMark mark_;
    // Gestures passed to the host and not yet ended, per index.
    std::map<int, int> gestures_;
    std::unique_ptr<AMidiLearnWindow> learnWindow_;
};
