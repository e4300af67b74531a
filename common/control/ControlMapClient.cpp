/*
 * Gives one plug-in instance its current configuration out of the process-wide repository, and
 * runs MIDI learn and controller processing through it. Editing calls take the client lock and
 * pass bindings and ranges on to the current ControlMap. The learnt parameter, controller and type
 * are atomics that steer setMin, setMax and learn. On the audio thread, learn, processControl and
 * processMapping only try the lock; controller values that cannot be applied are parked in
 * pending_ and replayed before the next value or the next mapping pass. Loading a map goes through
 * makeCurrent, which reloads the glides from the new map.
 */
#include "ControlMapClient.h"

#include "ConfigurationName.h"
#include "ControlMapHandler.h"
#include "ControlMapInvalidName.h"

juce::CriticalSection gControlMapClientMutex;

ControlMapClient::ControlMapClient()
    : pending_(std::make_unique<PendingControlValues>()), repository_(Repository::acquire())
{
}

ControlMapClient::~ControlMapClient()
{
    // The map goes before the repository reference: the last release writes
    // the configurations and frees the shared empty map.
    {
        const juce::ScopedLock hold(gControlMapClientMutex);
        // current_ is reset under the client lock because the audio thread reads it only while
        // holding that same lock.
        current_.reset();
    }
    repository_.reset();
}

// Callers hold the client lock, so the audio thread never sees the new map while the smoothing
// state is still loaded from the old one.
void ControlMapClient::makeCurrent(std::shared_ptr<ControlMap> map)
{
    current_ = std::move(map);
    smoothing_.load(current_.get());
}

void ControlMapClient::load(const juce::String& name)
{
    const juce::ScopedLock hold(gControlMapClientMutex);
    // getShared never returns null: an unknown name gives the shared empty map, so current_ is set
    // after any load.
    makeCurrent(repository_->getShared(name));
}

void ControlMapClient::load(int id)
{
    // getConfigName returns an empty name for an id that no map holds. load then gets the shared
    // empty map, unless a map is stored under that name.
    load(repository_->getConfigName(id));
}

void ControlMapClient::create(const juce::String& name)
{
    const juce::ScopedLock hold(gControlMapClientMutex);
    // The name is checked before an id is taken, so a rejected name reserves nothing.
    if (!ConfigurationName::IsValid(name))
        throw ControlMapInvalidName(ControlMapRepository::kInvalidNameMessage);
    const int id = repository_->takeAvailableId();
    // A name that is already stored is not added again: that stored map is loaded and then emptied
    // by the clear below.
    if (!repository_->exists(name))
        repository_->add(name, ControlMap(id, name));
    load(name);
    current_->clear();
}

void ControlMapClient::duplicate(const juce::String& name)
{
    const juce::ScopedLock hold(gControlMapClientMutex);
    if (!ConfigurationName::IsValid(name))
        throw ControlMapInvalidName(ControlMapRepository::kInvalidNameMessage);
    const int id = repository_->takeAvailableId();
    // With no current map, the copy starts from the shared empty map. For example, duplicating
    // while ids 0, 1 and 2 are busy gives the copy id 3.
    ControlMap copy(current_ ? *current_ : *repository_->getEmptyMap());
    copy.setId(id);
    copy.setName(name);
    // add throws ControlMapAlreadyExists for a taken name and releases the reserved id first;
    // current_ is then left unchanged.
    repository_->add(name, copy);
    load(name);
}

void ControlMapClient::remove()
{
    const juce::ScopedLock hold(gControlMapClientMutex);
    // Only a map that is the very object stored under its name is removed. The shared empty map
    // and maps orphaned by a repository reload are left alone.
    if (!current_ || !repository_->isStored(current_.get()))
        return;
    repository_->remove(current_->getName());
    // The repository has already moved its default to the next name, wrapping to the first, so the
    // fallback is another configuration whenever one remains.
    if (ControlMap* fallback = repository_->getDefault())
        makeCurrent(repository_->getShared(fallback->getName()));
    else
    {
        // With nothing left, the client plays through the empty map and drops every glide.
        current_ = repository_->getSharedEmptyMap();
        smoothing_.clearAll();
    }
}

void ControlMapClient::save()
{
    const juce::ScopedLock hold(gControlMapClientMutex);
    // isStored means current_ is the stored object, so update copies nothing: the edits already
    // live in the repository and reach the disk when saveAll runs.
    if (current_ && repository_->isStored(current_.get()))
        repository_->update(current_->getName(), *current_);
}

void ControlMapClient::setDefault()
{
    const juce::ScopedLock hold(gControlMapClientMutex);
    if (current_)
        repository_->setDefault(current_->getName());
}

bool ControlMapClient::isCurrent(ControlMap& map) const
{
    const juce::ScopedLock hold(gControlMapClientMutex);
    // Maps are compared by id, not by address, so a copy carrying the same id also counts as
    // current.
    return current_ && current_->getId() == map.getId();
}

bool ControlMapClient::isDefault(ControlMap& map) const
{
    // Reads the repository without taking the client lock.
    const ControlMap* fallback = repository_->getDefault();
    return fallback != nullptr && fallback->getId() == map.getId();
}

bool ControlMapClient::currentIsSaveable() const
{
    const juce::ScopedLock hold(gControlMapClientMutex);
    return current_ && repository_->isStored(current_.get());
}

void ControlMapClient::assign(Type type, int control, int parameter)
{
    const juce::ScopedLock hold(gControlMapClientMutex);
    if (!current_)
        return;
    // The learnt controller becomes the one just bound, so setMin and setMax then edit this
    // binding for learntParameter_, which this call leaves unchanged.
    current_->addEntry(type, control, parameter);
    learntControl_.store(control);
    learntType_.store(type);
    smoothing_.insert(parameter);
}

void ControlMapClient::clear(int parameter)
{
    const juce::ScopedLock hold(gControlMapClientMutex);
    if (!current_)
        return;
    current_->removeParameter(parameter);
    // With no learnt controller, setMin and setMax fall back to the pending range.
    learntControl_.store(-1);
    learntType_.store(none);
    smoothing_.clear(parameter);
}

void ControlMapClient::setMin(float value)
{
    const juce::ScopedLock hold(gControlMapClientMutex);
    if (!current_)
        return;
    // Once a controller is learnt, the value goes to its binding of the learnt parameter.
    // Otherwise it is only kept in pendingMin_, which getMin then reports.
    if (learntType_.load() != none && learntControl_.load() >= 0)
        current_->setMin(learntType_.load(), learntControl_.load(), learntParameter_.load(), value);
    else
        pendingMin_ = value;
}

void ControlMapClient::setMax(float value)
{
    const juce::ScopedLock hold(gControlMapClientMutex);
    if (!current_)
        return;
    // Same rule as setMin, for the top of the range.
    if (learntType_.load() != none && learntControl_.load() >= 0)
        current_->setMax(learntType_.load(), learntControl_.load(), learntParameter_.load(), value);
    else
        pendingMax_ = value;
}

float ControlMapClient::getMin()
{
    return getMin(learntType_.load(), learntControl_.load(), learntParameter_.load());
}

float ControlMapClient::getMax()
{
    return getMax(learntType_.load(), learntControl_.load(), learntParameter_.load());
}

float ControlMapClient::getMin(Type type, int control, int parameter)
{
    const juce::ScopedLock hold(gControlMapClientMutex);
    // Any argument that names no binding (type none or a negative number) returns the pending
    // value. ControlMap::getMin takes the map lock after this client lock, which keeps the map
    // lock innermost.
    if (current_ && type != none && control >= 0 && parameter >= 0)
        return current_->getMin(type, control, parameter);
    return pendingMin_;
}

float ControlMapClient::getMax(Type type, int control, int parameter)
{
    const juce::ScopedLock hold(gControlMapClientMutex);
    if (current_ && type != none && control >= 0 && parameter >= 0)
        return current_->getMax(type, control, parameter);
    return pendingMax_;
}

int ControlMapClient::getControlId(int parameter) const
{
    const juce::ScopedLock hold(gControlMapClientMutex);
    return current_ ? current_->getControlId(parameter) : -1;
}

Type ControlMapClient::getControlType(int parameter) const
{
    const juce::ScopedLock hold(gControlMapClientMutex);
    return current_ ? current_->getControlType(parameter) : none;
}

void ControlMapClient::setLearntParameter(int parameter)
{
    const juce::ScopedLock hold(gControlMapClientMutex);
    if (!current_)
        return;
    learntParameter_.store(parameter);
    // The learnt controller and type follow the parameter's current binding, so a bound
    // parameter's range can be edited straight after choosing it.
    learntControl_.store(current_->getControlId(parameter));
    learntType_.store(current_->getControlType(parameter));
}

void ControlMapClient::learn(Type type, int control, float value)
{
    // A busy lock drops this message; learntControl_ is then unchanged, so the next message from
    // the same controller asks again.
    const juce::ScopedTryLock hold(gControlMapClientMutex);
    if (!hold.isLocked() || !current_)
        return;
    const int parameter = learntParameter_.load();
    // Only the first message of a new controller asks: its following
    // messages find the learnt number equal (whatever their kind).
    if (learnMode_.load() && parameter >= 0 && !current_->hasEntry(type, control, parameter)
        && control != learntControl_.load())
    {
        // The request only waits in the map's ring; handleAssignmentRequest, which does wait for
        // the lock, turns it into a binding. For example, with parameter 5 chosen, the first CC 7
        // message queues a request for controller 7 and parameter 5 and sets the learnt control to
        // 7, so later CC 7 messages queue nothing.
        current_->requestForAssignment(type, control, parameter, value);
        learntControl_.store(control);
        learntType_.store(type);
    }
}

void ControlMapClient::handleAssignmentRequest()
{
    const juce::ScopedLock hold(gControlMapClientMutex);
    if (current_)
        current_->handleAssignmentRequest(&smoothing_);
}

bool ControlMapClient::applyPending()
{
    // Callers hold the client lock and have checked current_; each parked value goes through the
    // map as a live value would.
    return pending_->drain([this](Type type, int control, float value)
                           { return current_->processControl(&smoothing_, type, control, value); });
}

void ControlMapClient::processControl(Type type, int control, float value)
{
    const juce::ScopedTryLock hold(gControlMapClientMutex);
    if (!hold.isLocked())
    {
        // With the client lock busy, the value is parked instead of waited for.
        pending_->keep(type, control, value);
        return;
    }
    if (!current_)
        return;
    // Older values go first, so that this newer one is the one that stays.
    if (!applyPending() || !current_->processControl(&smoothing_, type, control, value))
        pending_->keep(type, control, value);
}

void ControlMapClient::processMapping(ControlMapHandler* handler)
{
    const juce::ScopedTryLock hold(gControlMapClientMutex);
    if (!hold.isLocked() || !current_)
        return;
    // Parked values are applied before the glides advance, so the targets the handler receives
    // include them.
    applyPending();
    smoothing_.processMapping(handler);
}
