/*
 * Adapts the editor's instrument calls onto the plugin. Parameter writes are routed by index:
 * learn-range sliders go to the control map, cable tension goes to the GUI's tension control, and
 * formant vowels trigger a formant update. Notes-in-release and voice count keep each other within
 * the voice limit, drivers fan one value out to their member knobs, and effect switches write both
 * members of their pair; getParameter mirrors the same routing for reads. Host gestures are
 * counted per host parameter, so nested begins and ends balance and the destructor can close
 * whatever is still open. Preset edits set mark_, while selecting, saving and importing clear it;
 * plugin calls that fail show a message box through Reussi.
 */
#include "ZelkInterface.h"

#include <cmath>
#include <exception>
#include <memory>

#include "AMidiLearnWindow.h"
#include "CCPFileIO.h"
#include "CPoint.h"
#include "CableTensionControl.h"
#include "ConversionEntiere.h"
#include "FilterTypes.h"
#include "KorvanerZelk.h"
#include "LearnDialogProvider.h"
#include "ParamIndexMap.h"
#include "PresetTree.h"
#include "ZelkDrivers.h"
#include "ZelkEditor.h"
#include "ZelkGuiInterface.h"
#include "ZelkIndices.h"

namespace
{
namespace ZI = ZelkIndices;

// Matches the switch's own editor index, whereas the GUI side matches the pair's members.
const ZI::EffectSwitch* EffectSwitchOf(int index)
{
    for (const ZI::EffectSwitch& s : ZI::kEffectSwitches)
        if (s.index == index)
            return &s;
    return nullptr;
}

// The drivers whose gestures the host may see: rows 2 and 4, whose members
// are oscillator knobs the host knows.
constexpr int kAutomatableDriverRows[] = {2, 4};

bool AutomatableDriver(int index)
{
    if (!ZelkDrivers::IsDriver(index))
        return false;
    for (int row : kAutomatableDriverRows)
        if (ZelkDrivers::RowOf(index) == row)
            return true;
    return false;
}

// The steps of a normalised value on a scale of `steps`, rounded; a value
// that is not finite counts as 0, a huge one saturates.
int Steps(float value, int steps)
{
    return TronqueSature32(double(value) * steps + 0.5);
}
} // namespace

ZelkInterface::ZelkInterface(CKorvaner* plugin, ZelkEditor* editor)
    : InstrumentInterface(plugin), plugin_(plugin), editor_(editor)
{
}

ZelkInterface::~ZelkInterface()
{
    // Each begin the host was sent but never got an end for is closed here, so the host is not
    // left mid-gesture when the editor goes.
    endAllGestures();
}

void ZelkInterface::setGuiInterface(GuiInterface* gui)
{
    // The editor's GUI interface knows the cable panel, so it takes the
    // tension; a control set apart from it stays.
    auto* previous = dynamic_cast<ZelkGuiInterface*>(getGuiInterface());
    InstrumentInterface::setGuiInterface(gui);
    auto* zelk = dynamic_cast<ZelkGuiInterface*>(gui);
    // A new Zelk GUI always takes the tension. Detaching that GUI, with a null or foreign one,
    // clears tension_ only when it still points at the old GUI.
    if (zelk != nullptr || (previous != nullptr && tension_ == previous))
        tension_ = zelk;
}

// ---- Parameter road ----

int ZelkInterface::VoiceLimit(float voiceCount)
{
    // Example: a voice count of 0.4 is in the middle third, so the limit is 32. Exactly 1/3 also
    // gives 32, since the tests are strict.
    if (voiceCount < 1.0f / 3.0f)
        return ZI::kVoiceLimits[0];
    if (voiceCount < 2.0f / 3.0f)
        return ZI::kVoiceLimits[1];
    return ZI::kVoiceLimits[2];
}

void ZelkInterface::WriteNotesRelease(float value)
{
    const int limit = VoiceLimit(getParameter(ZI::kVoiceCount));
    // Example: voice count 0.2 gives a limit of 16. A value of 0.5 is 32 steps, which is at least
    // 16, so the value becomes 15/63, about 0.238. The write is plain, not automated.
    if (Steps(value, ZI::kNotesReleaseSteps) >= limit)
        value = float(limit - 1) / ZI::kNotesReleaseSteps;
    plugin_->setParameter(ZI::kNotesRelease, value);
}

void ZelkInterface::WriteVoiceCount(float value)
{
    const int limit = VoiceLimit(value);
    // Notes in release are clamped against the new limit before the voice count itself is written,
    // so the two are never stored out of step. Example: count 0.9 to 0.1 with 40 steps stored
    // writes 15/63 first.
    if (Steps(getParameter(ZI::kNotesRelease), ZI::kNotesReleaseSteps) >= limit)
        plugin_->setParameter(ZI::kNotesRelease, float(limit - 1) / ZI::kNotesReleaseSteps);
    plugin_->setParameter(ZI::kVoiceCount, value);
}

void ZelkInterface::setParameter(int index, float value)
{
    // The learn-range and cable-tension indices return before mark_ is set, so moving them does
    // not flag the preset as modified.
    if (index == ZI::kLearnMin)
        return setControlMin(value);
    if (index == ZI::kLearnMax)
        return setControlMax(value);
    if (index == ZI::kCableTension)
    {
        if (tension_)
            tension_->setCableTension(value);
        return;
    }
    mark_.Mark();
    if (index == ZI::kFormantA || index == ZI::kFormantB)
    {
        plugin_->setParameterAutomated(index, value);
        plugin_->updateFormantParams();
    }
    else if (index == ZI::kNotesRelease)
        WriteNotesRelease(value);
    else if (index == ZI::kVoiceCount)
        WriteVoiceCount(value);
    else if (ZelkDrivers::IsDriver(index))
    {
        // Every member receives the same value, and each is written as an automated change.
        for (int member : ZelkDrivers::MembersOf(index))
            plugin_->setParameterAutomated(member, value);
    }
    else if (const ZI::EffectSwitch* s = EffectSwitchOf(index))
    {
        // The switch lights when the pair is on; on means both members at 0.
        const float w = value < 0.5f ? 1.0f : 0.0f;
        setParameter(s->first, w);
        setParameter(s->second, w);
    }
    else
        plugin_->setParameterAutomated(index, value);
}

float ZelkInterface::getParameter(int index)
{
    if (index >= ZI::kFirstSnapped && index <= ZI::kLastSnapped)
    {
        // The stored value is truncated to its tenth and then read at that tenth's middle.
        // Example: 0.37 gives 3.7, truncated to 3, and (3 + 0.5) / 10 = 0.35; a stored 1.0 would
        // give 1.05 and is capped to 0.95.
        const double tenths = double(plugin_->getParameter(index)) * ZI::kSnapDivisions;
        return std::fmin(float((TronqueSature32(tenths) + 0.5) / ZI::kSnapDivisions), ZI::kSnapCap);
    }
    if (ZelkDrivers::IsDriver(index))
        return plugin_->getParameter(ZelkDrivers::MembersOf(index)[0]);
    if (const ZI::EffectSwitch* s = EffectSwitchOf(index))
        return getParameter(s->first) >= 0.5f && getParameter(s->second) >= 0.5f ? 1.0f : 0.0f;
    if (index == ZI::kLearnMin || index == ZI::kLearnMax)
    {
        // Both sliders show the range of whatever parameter is currently being learnt, taking that
        // assignment's type and control id from the control map.
        ControlMapClient& client = getControlMapClient();
        const int p = client.getLearntParameter();
        const Type type = client.getControlType(p);
        const int id = client.getControlId(p);
        return index == ZI::kLearnMin ? getControlMin(type, id, p) : getControlMax(type, id, p);
    }
    if (index == ZI::kCableTension)
        return tension_ ? float(tension_->getCableTension()) : 0.0f;
    return plugin_->getParameter(index);
}

const char* ZelkInterface::ParamName(long index)
{
    return plugin_->ParamName(int(index));
}

const char* ZelkInterface::ParamToValue(long index)
{
    return plugin_->ParamToValue(int(index));
}

void ZelkInterface::setFrameSize(int width, int height)
{
    plugin_->sizeWindow(width, height);
}

bool ZelkInterface::isMidiControlable(int index)
{
    return plugin_->TestParametreMidi(index);
}

void ZelkInterface::startMidiLearn(int index)
{
    // For drivers learned by member, every member is put in waiting, so one MIDI control can be
    // caught for the whole group.
    if (ZelkDrivers::IsLearnedByMember(index))
    {
        for (int member : ZelkDrivers::MembersOf(index))
            plugin_->WaitControlMidi(member);
        return;
    }
    plugin_->WaitControlMidi(index);
}

void ZelkInterface::stopMidiLearn(int)
{
    plugin_->StopWaitControlMidi();
}

// ---- Control maps and learning ----

ControlMapClient& ZelkInterface::getControlMapClient()
{
    return plugin_->ClientControle();
}

void ZelkInterface::assignControl(Type type, int control, int index)
{
    getControlMapClient().assign(type, control, index);
}

void ZelkInterface::clearControl(int index)
{
    getControlMapClient().clear(index);
}

Type ZelkInterface::getControlType(int index)
{
    return getControlMapClient().getControlType(index);
}

int ZelkInterface::getControlId(int index)
{
    return getControlMapClient().getControlId(index);
}

void ZelkInterface::setControlMin(float value)
{
    // setMin and setMax throw when there is no learnt assignment, and the throw is swallowed here.
    try
    {
        getControlMapClient().setMin(value);
    }
    catch (const std::exception&)
    {
        // No learnt assignment to give a range to: the slider changes nothing.
    }
}

void ZelkInterface::setControlMax(float value)
{
    try
    {
        getControlMapClient().setMax(value);
    }
    catch (const std::exception&)
    {
    }
}

float ZelkInterface::getControlMin(Type type, int control, int index)
{
    return getControlMapClient().getMin(type, control, index);
}

float ZelkInterface::getControlMax(Type type, int control, int index)
{
    return getControlMapClient().getMax(type, control, index);
}

bool ZelkInterface::isLearningControl()
{
    return getControlMapClient().isLearnMode();
}

void ZelkInterface::startLearningControl(int index)
{
    getControlMapClient().setLearntParameter(index);
    getControlMapClient().setLearnMode(true);
}

void ZelkInterface::stopLearningControl(int)
{
    getControlMapClient().setLearnMode(false);
}

void ZelkInterface::openLearnWindow(AAssignableComponent* control, int index)
{
    // Any open window is closed first, so at most one learn window exists and learnWindow_ owns
    // it.
    closeLearnWindow();
    learnWindow_ = AMidiLearnWindow::open(this, control, index, ZI::kLearnMin, ZI::kLearnMax);
}

void ZelkInterface::openLearnWindow(APanel* panel, VSTGUI::CPoint where, int index)
{
    closeLearnWindow();
    learnWindow_ = AMidiLearnWindow::open(this, panel, where, index, ZI::kLearnMin, ZI::kLearnMax);
}

void ZelkInterface::closeLearnWindow()
{
    if (!learnWindow_)
        return;
    learnWindow_->close();
    learnWindow_.reset();
}

// ---- Knob mode and gestures ----

int ZelkInterface::getKnobMode()
{
    // Under these hosts the editor's own setting is ignored and knobs are always linear. Elsewhere
    // the editor decides, and linear is used when there is no editor.
    if (plugin_->isRunningDXI() || plugin_->isRunningRTAS() || plugin_->isRunningMAS() || plugin_->isRunningFL4()
        || plugin_->isRunningLogic() || plugin_->isRunningAudioUnit())
        return kKnobLineaire;
    const VSTGUI::AEffGUIEditor* editor = plugin_->getAudioGuiEditor();
    return editor ? editor->getKnobMode() : kKnobLineaire;
}

bool ZelkInterface::isParameterAutomatable(int index)
{
    // A row 2 or row 4 driver is automatable when its first member is.
    if (AutomatableDriver(index))
        return isParameterAutomatable(ZelkDrivers::MembersOf(index)[0]);
    // The unsigned cast folds the negative check in: -1 becomes huge and fails the single
    // comparison.
    return static_cast<unsigned>(index) < static_cast<unsigned>(CKorvaner::kNbrParametresMidi);
}

namespace
{
// The host parameters a gesture on `index` stands for.
template <typename Action>
void ForEachHostMember(int index, Action action)
{
    // Members outside the host's parameter range are skipped silently, so a driver may stand for
    // fewer host parameters than it has members.
    auto host = [&](int p) {
        if (p >= 0 && p < kNbrParametresHote)
            action(p);
    };
    if (ZelkDrivers::IsDriver(index))
        for (int member : ZelkDrivers::MembersOf(index))
            host(member);
    else
        host(index);
}
} // namespace

void ZelkInterface::beginParameterAutomated(int index)
{
    if (!isParameterAutomatable(index))
        return;
    ForEachHostMember(index, [this](int p) {
        // Counts are per host parameter, so two overlapping drags on drivers that share a member
        // leave that member open until both end.
        ++gestures_[p];
        plugin_->beginEdit(p);
    });
}

void ZelkInterface::endParameterAutomated(int index)
{
    if (!isParameterAutomatable(index))
        return;
    ForEachHostMember(index, [this](int p) {
        const auto open = gestures_.find(p);
        // An end with no matching begin is not passed on to the host.
        if (open == gestures_.end())
            return;
        if (--open->second == 0)
            gestures_.erase(open);
        plugin_->endEdit(p);
    });
}

void ZelkInterface::endAllGestures()
{
    // One endEdit is sent per outstanding begin, matching the host's nesting, before the counts
    // are dropped.
    for (const auto& [index, count] : gestures_)
        for (int i = 0; i < count; ++i)
            plugin_->endEdit(index);
    gestures_.clear();
}

// ---- Connections and filters ----

int ZelkInterface::getConnection(int index)
{
    if (ZelkDrivers::IsDriver(index))
        index = ZelkDrivers::MembersOf(index)[0];
    return int(plugin_->GetEtatEntree(CKorvaner::GetIndexEntree(index)));
}

void ZelkInterface::setConnection(int index, int output)
{
    // A negative output is sent as -1, which means unplugged; otherwise the output number is
    // written as the raw value.
    setParameter(index, output < 0 ? -1.0f : float(output));
    mark_.Mark();
}

void ZelkInterface::setFilterType(int filter, int type)
{
    if (filter < 0 || filter >= int(ZI::kFilterTypes.size()))
        return;
    // Stored as type / 3: type 2 writes about 0.667. This is a plain write, not an automated one.
    plugin_->setParameter(ZI::kFilterTypes[size_t(filter)], float(type) / ZI::kFilterTypeSteps);
}

int ZelkInterface::getFilterType(int filter)
{
    // Any filter other than 0 or 1 reads the third filter's type. A stored value outside every
    // type reads as type 0.
    const int index = filter == 0 ? ZI::kFilterTypes[0] : filter == 1 ? ZI::kFilterTypes[1] : ZI::kFilterTypes[2];
    const int type = FilterTypes::TypeOfValue(plugin_->getParameter(index));
    return type == FilterTypes::kOutside ? 0 : type;
}

void ZelkInterface::stepFilterType(int filter)
{
    if (filter < 0 || filter >= int(ZI::kFilterTypes.size()))
        return;
    // The type is read from the stored value, so stepping starts from the type the panel shows.
    const int shown = FilterTypes::TypeOfValue(plugin_->getParameter(ZI::kFilterTypes[size_t(filter)]));
    const int next = FilterTypes::NextType(shown);
    setFilterType(filter, next);
    // Only a step unplugs the input the new type hides. Setting the type through setFilterType or
    // a preset leaves the cables alone.
    setConnection(FilterTypes::HiddenInput(filter, next), -1);
}

// ---- Presets and banks ----

long ZelkInterface::getBankCount()
{
    return plugin_->GetNbrFichiers();
}

long ZelkInterface::getSubBankCount(long bank)
{
    return plugin_->GetNbrBanque(bank);
}

long ZelkInterface::getPresetCount(long bank, long subBank)
{
    return plugin_->GetNbrInstrument(bank, subBank);
}

bool ZelkInterface::isBankWritable(long bank)
{
    const PresetTree* tree = plugin_->Arbre();
    // Without a preset tree, no bank counts as writable.
    return tree != nullptr && tree->IsBankWritable(int(bank));
}

bool ZelkInterface::isCurrentPresetWritable()
{
    long bank = 0;
    long subBank = 0;
    long preset = 0;
    // When DansAll holds and the plugin can name the current location, that location's bank
    // decides. Otherwise the current bank index does.
    if (plugin_->DansAll() && plugin_->EmplacementCourant(bank, subBank, preset))
        return isBankWritable(bank);
    return isBankWritable(getCurrentBank());
}

std::string ZelkInterface::getPresetName(long bank, long subBank, long preset)
{
    return plugin_->LectureNomInstrument(bank, subBank, preset);
}

std::string ZelkInterface::getBankName(long bank)
{
    const PresetTree* tree = plugin_->Arbre();
    return tree != nullptr ? tree->lectureNomFichier(int(bank)) : std::string();
}

std::string ZelkInterface::getSubBankName(long bank, long subBank)
{
    const PresetTree* tree = plugin_->Arbre();
    return tree != nullptr ? tree->lectureNomBanque(int(bank), int(subBank)) : std::string();
}

void ZelkInterface::setBankName(long bank, const std::string& name)
{
    plugin_->RenommeFichier(bank, name);
}

void ZelkInterface::setSubBankName(long bank, long subBank, const std::string& name)
{
    plugin_->RenommeBanque(bank, subBank, name);
}

void ZelkInterface::setPresetName(long bank, long subBank, long preset, const std::string& name)
{
    plugin_->RenommeInstrument(bank, subBank, preset, name);
}

bool ZelkInterface::bankNameExists(const char* name)
{
    return name != nullptr && plugin_->bankNameExists(name);
}

bool ZelkInterface::subbankNameExists(long bank, const char* name)
{
    // A null name never matches. Names compare as strings against the tree's copies, and the
    // counts are re-read on each pass.
    for (long s = 0; name != nullptr && s < getSubBankCount(bank); ++s)
        if (getSubBankName(bank, s) == name)
            return true;
    return false;
}

bool ZelkInterface::presetNameExists(long bank, long subBank, const char* name)
{
    for (long p = 0; name != nullptr && p < getPresetCount(bank, subBank); ++p)
        if (getPresetName(bank, subBank, p) == name)
            return true;
    return false;
}

long ZelkInterface::countWritableBanks()
{
    long writable = 0;
    for (long b = 0; b < getBankCount(); ++b)
        writable += isBankWritable(b) ? 1 : 0;
    return writable;
}

std::uint64_t ZelkInterface::getTreeChanges()
{
    const PresetTree* tree = plugin_->Arbre();
    return tree != nullptr ? tree->Changes() : 0;
}

long ZelkInterface::getCurrentBank()
{
    return long(plugin_->GetIndiceFichier());
}

long ZelkInterface::getCurrentSubBank()
{
    return long(plugin_->GetIndiceBanque());
}

long ZelkInterface::getCurrentPreset()
{
    return long(plugin_->GetIndiceInstrument());
}

void ZelkInterface::Pulse()
{
    // On then off, so the momentary control sees a full press. Both writes set mark_, which is why
    // Select clears it only afterwards.
    setParameter(ZI::kPresetPulse, 1.0f);
    setParameter(ZI::kPresetPulse, 0.0f);
}

void ZelkInterface::Select(long bank, long subBank, long preset)
{
    plugin_->SetIndicePreset(bank, subBank, preset);
    Pulse();
    mark_.Clear();
}

void ZelkInterface::setCurrentPreset(long bank, long subBank, long preset)
{
    Select(bank, subBank, preset);
}

void ZelkInterface::incrementPreset()
{
    const long next = getCurrentPreset() + 1;
    // No wrap at either end: the last preset stays last, and the first stays first.
    if (next < getPresetCount(getCurrentBank(), getCurrentSubBank()))
        Select(getCurrentBank(), getCurrentSubBank(), next);
}

void ZelkInterface::decrementPreset()
{
    const long current = getCurrentPreset();
    if (current >= 1)
        Select(getCurrentBank(), getCurrentSubBank(), current - 1);
}

void ZelkInterface::deleteBank(long bank)
{
    // Refusing these cases keeps at least two banks before deletion and leaves at least one
    // writable bank afterwards.
    if (getBankCount() < 2 || countWritableBanks() < 2 || !isBankWritable(bank))
        return;
    bool wasCurrent = false;
    // A status of 0 means the deletion happened. When it removed the current bank, the location
    // the plugin now reports is selected again, so the sound is reloaded and the mark is cleared.
    if (plugin_->SupprimeFichier(bank, &wasCurrent) == 0 && wasCurrent)
        Select(getCurrentBank(), getCurrentSubBank(), getCurrentPreset());
}

void ZelkInterface::deleteSubBank(long bank, long subBank)
{
    if (getSubBankCount(bank) < 2 || !isBankWritable(bank))
        return;
    bool wasCurrent = false;
    if (plugin_->SupprimeBanque(bank, subBank, &wasCurrent) == 0 && wasCurrent)
        Select(getCurrentBank(), getCurrentSubBank(), getCurrentPreset());
}

void ZelkInterface::deletePreset(long bank, long subBank, long preset)
{
    if (getPresetCount(bank, subBank) < 2 || !isBankWritable(bank))
        return;
    bool wasCurrent = false;
    if (plugin_->SupprimeInstrument(bank, subBank, preset, &wasCurrent) == 0 && wasCurrent)
        Select(getCurrentBank(), getCurrentSubBank(), getCurrentPreset());
}

bool ZelkInterface::Reussi(long statut, const char* titre)
{
    // Status 0 is success. Any other status shows one box with the given title and the shared
    // write-failed text.
    if (statut == 0)
        return true;
    LearnDialogProvider::Current().showMessage(titre, kWriteFailedText);
    return false;
}

bool ZelkInterface::save()
{
    // The mark is cleared only after a successful write.
    if (!Reussi(plugin_->WriteKorvaneParameter(), kSaveFailedTitle))
        return false;
    mark_.Clear();
    return true;
}

void ZelkInterface::SelectKeepingSound(long bank, long subBank, long preset)
{
    // Select is bracketed by CopieEnCours(1) and CopieEnCours(0), and the flag is reset even
    // though Select's result is not checked.
    plugin_->CopieEnCours(1);
    Select(bank, subBank, preset);
    plugin_->CopieEnCours(0);
}

bool ZelkInterface::createBank()
{
    return Reussi(plugin_->NewFichier(), kCreateFailedTitle);
}

bool ZelkInterface::createSubBank(long bank)
{
    // The new sub-bank is made in the current bank, so bank `bank` is selected first.
    SelectKeepingSound(bank, 0, 0);
    return Reussi(plugin_->NewBanque(), kCreateFailedTitle);
}

bool ZelkInterface::createPreset(long bank, long subBank)
{
    SelectKeepingSound(bank, subBank, 0);
    return Reussi(plugin_->NewInstrument(), kCreateFailedTitle);
}

bool ZelkInterface::saveAs(long bank, long subBank, long preset)
{
    bool place = true;
    // An index past the end creates a new place. Example: bank equal to the bank count creates a
    // bank, and a preset index inside the sub-bank selects that preset, which is then overwritten.
    if (bank >= getBankCount())
        place = createBank();
    else if (subBank >= getSubBankCount(bank))
        place = createSubBank(bank);
    else if (preset < getPresetCount(bank, subBank))
        SelectKeepingSound(bank, subBank, preset);
    else
        place = createPreset(bank, subBank);
    // After a failed creation the current place is one the user did not
    // choose: the sound is not written over it.
    return place && save();
}

void ZelkInterface::importBank()
{
    std::unique_ptr<CCPFileIO> file(CCPFileIO::GetFileIO(&plugin_->Specific()));
    // A cancelled or failed dialog returns without importing or touching the mark.
    if (file->OpenWithFileDialog(plugin_, nullptr, nullptr) != CCPFileIO::kOk)
        return;
    // The user chose this file: one that is no bank file is told in a box.
    plugin_->ImportBank(file.get(), CBank::ImportReport::MessageBox);
    // The file object is deleted on the way out; it is closed first, as
    // every user of a file object must.
    file->Close();
    mark_.Clear();
}

bool ZelkInterface::ExportAs(const std::string& name, Export write)
{
    std::unique_ptr<CCPFileIO> file(CCPFileIO::GetFileIO(&plugin_->Specific()));
    const int ouvert = file->NewWithFileDialog(name.c_str(), plugin_->Specific().exportExt.c_str(), nullptr);
    // kErrFailed is the user's cancel; an open that fails is told.
    if (ouvert == CCPFileIO::kErrFailed)
    {
        file->Close();
        return true;
    }
    // A write is attempted only on a successful open. Any other open status is passed on as the
    // failure itself.
    const int ecrit = ouvert == CCPFileIO::kOk ? (plugin_->*write)(file.get()) : ouvert;
    // A failed export is never published: the file object let go unclosed
    // drops what it wrote, and a file the user chose to replace stays.
    if (ecrit != 0)
        return Reussi(ecrit, kExportFailedTitle);
    // Close publishes the file only when every byte reached it.
    return Reussi(file->Close(), kExportFailedTitle);
}

bool ZelkInterface::exportBank()
{
    return ExportAs(getBankName(getCurrentBank()), &VstInstPresetInterface::ExportBank);
}

bool ZelkInterface::exportSubbank()
{
    return ExportAs(getSubBankName(getCurrentBank(), getCurrentSubBank()), &VstInstPresetInterface::ExportSubbank);
}

bool ZelkInterface::exportPreset()
{
    return ExportAs(getPresetName(getCurrentBank(), getCurrentSubBank(), getCurrentPreset()),
                    &VstInstPresetInterface::ExportPreset);
}

// ---- Lamps and channel ----

long ZelkInterface::getCurrentSequencerStep()
{
    return plugin_->GetEtatSeq();
}

long ZelkInterface::getLfoStatus(long lfo)
{
    return plugin_->GetPulseLfo(lfo);
}

long ZelkInterface::getAudioInStatus(int side)
{
    return side != 0 ? plugin_->GetEtatEntreeRight() : plugin_->GetEtatEntreeLeft();
}

long ZelkInterface::getSequencerStatus()
{
    return plugin_->GetPulseSequencer();
}

long ZelkInterface::getPulseSuiveur(long follower)
{
    return plugin_->GetPulseSuiveur(follower);
}

bool ZelkInterface::getMidiActive()
{
    return plugin_->GetEtatMidi() != 0;
}

bool ZelkInterface::getNoteStatus(long key)
{
    return plugin_->GetEtatNote(key) != 0;
}

void ZelkInterface::setMidiChannel(long channel)
{
    plugin_->ChangeMidiChannel(channel);
}

long ZelkInterface::getMidiChannel()
{
    return plugin_->GetMidiChannel();
}

bool ZelkInterface::isEffectBuild() const
{
    return !plugin_->Identite().synthetiseur;
}
