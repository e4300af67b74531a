#pragma once
#include <atomic>
#include <memory>
#include <vector>

#include <juce_core/juce_core.h>

#include "ControlKey.h"
#include "ControlMap.h"
#include "ControlMapRepository.h"
#include "ControlMapSmoothingState.h"
#include "PendingControlValues.h"
#include "CSingleton.h"

class ControlMapHandler;

// Shared by the clients of every instance in the process; the outermost of
// the control locks. The audio thread only tries it.
extern juce::CriticalSection gControlMapClientMutex;

// One instance's view of the process's configurations: which one it plays
// through, MIDI learn for one parameter at a time, and the glides of the
// parameters its controllers drive.
//
// Threads: the audio thread calls learn, processControl and processMapping,
// which never wait; the GUI, host or constructing thread calls the rest. The
// learn settings, written by the GUI thread without the lock, are atomic
// words.
class ControlMapClient
{
public:
    using Repository = Tobrisk::CSingleton<ControlMapRepository, Tobrisk::SingletonEnd::Never>;

    ControlMapClient();
    ~ControlMapClient();
    ControlMapClient(const ControlMapClient&) = delete;
    ControlMapClient& operator=(const ControlMapClient&) = delete;

    // Configurations.
    void load(const juce::String& name);
    void load(int id);
    // Throw ControlMapInvalidName for a name that cannot be a file name, and
    // ControlMapAlreadyExists as the repository does.
    void create(const juce::String& name);
    void duplicate(const juce::String& name);
    void remove();
    void save();
    void setDefault();
    std::vector<juce::String> getConfigNames() const { return repository_->getConfigNames(); }
    int getConfigCount() const { return repository_->getConfigCount(); }
    ControlMap* getControlMap(const juce::String& name) { return repository_->get(name); }
    ControlMap* getDefault() { return repository_->getDefault(); }
    bool isCurrent(ControlMap& map) const;
    bool isDefault(ControlMap& map) const;
    bool currentIsSaveable() const;
    // The map this instance plays through, or null (GUI or host thread).
    ControlMap* getCurrentMap() const { return current_.get(); }
    ControlMapRepository& getRepository() const { return *repository_; }

    // Bindings.
    void assign(Type type, int control, int parameter);
    void clear(int parameter);
    void setMin(float value);
    void setMax(float value);
    float getMin();
    float getMax();
    float getMin(Type type, int control, int parameter);
    float getMax(Type type, int control, int parameter);
    int getControlId(int parameter) const;
    Type getControlType(int parameter) const;

    // Learning.
    void setLearnMode(bool on) { learnMode_.store(on); }
    bool isLearnMode() const { return learnMode_.load(); }
    void setLearntParameter(int parameter);
    int getLearntParameter() const { return learntParameter_.load(); }
    int getLearntControlId() const { return learntControl_.load(); }
    Type getLearntControlType() const { return learntType_.load(); }
    void learn(Type type, int control, float value);
    void handleAssignmentRequest();

    // Processing, on the audio thread.
    void processControl(Type type, int control, float value);
    void processMapping(ControlMapHandler* handler);

    // The glides, for tests and the GUI thread.
    const ControlMapSmoothingState& getSmoothingState() const { return smoothing_; }

private:
    void makeCurrent(std::shared_ptr<ControlMap> map);
    bool applyPending();

    std::atomic<int> learntParameter_{-1};
    std::atomic<int> learntControl_{-1};
    std::atomic<Type> learntType_{none};
    float pendingMin_ = ControlMap::kDefaultMinValue;
    float pendingMax_ = ControlMap::kDefaultMaxValue;
    std::shared_ptr<ControlMap> current_; // changed under the client lock
    std::atomic<bool> learnMode_{false};
    ControlMapSmoothingState smoothing_;
    std::unique_ptr<PendingControlValues> pending_; // audio thread only
    Repository::Reference repository_;
};
