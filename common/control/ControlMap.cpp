/*
 * Holds one set of controller-to-parameter bindings, with ranges, and saves it to or loads it from
 * an XML file. Bindings live twice: entries_ is a multimap from controller key to entries, so one
 * controller may drive several parameters, and index_ maps each parameter back to its single key.
 * addEntry and removeEntry keep the two in step. Every edit takes the one mutex all maps share.
 * processControl only tries it, so its caller never waits. Learn requests are queued by
 * requestForAssignment and applied when handleAssignmentRequest drains the ring.
 */
#include "ControlMap.h"

#include <cmath>

#include "ControlMapMutex.h"
#include "ControlMapSmoothingState.h"
#include "XmlNesting.h"

// A single lock for every map, not one per map.
juce::CriticalSection gControlMapMutex;

namespace
{
// Attribute names are matched without regard to case, as tag names are.
const juce::String* FindAttribute(const juce::XmlElement& element, const char* name)
{
    // The returned pointer points into the element and stays valid only while the element lives.
    for (int i = 0; i < element.getNumAttributes(); ++i)
        if (element.getAttributeName(i).equalsIgnoreCase(name))
            return &element.getAttributeValue(i);
    return nullptr;
}

int IntAttribute(const juce::XmlElement& element, const char* name, int absent)
{
    const juce::String* text = FindAttribute(element, name);
    return text != nullptr ? text->getIntValue() : absent;
}

double DoubleAttribute(const juce::XmlElement& element, const char* name, double absent)
{
    const juce::String* text = FindAttribute(element, name);
    return text != nullptr ? text->getDoubleValue() : absent;
}

Type TypeFromText(const juce::String* text)
{
    if (text == nullptr)
        return none;
    // Exact comparison: "CC" is no kind this system writes, and reads as none.
    if (*text == ControlMap::kTypeAttributes[cc])
        return cc;
    if (*text == ControlMap::kTypeAttributes[nrpn])
        return nrpn;
    return none;
}

// A range end read from a file: a value that is not finite would make every
// target of the binding NaN or infinite, which the parameter road cannot
// take; it gets the default instead. Stored parameters are normalised, so
// ends outside 0..1 are held to it.
float RangeEnd(double value, float fallback)
{
    // For example, 1.5 becomes 1, -0.2 becomes 0, and NaN or infinity becomes the fallback.
    if (!std::isfinite(value))
        return fallback;
    return float(std::fmin(std::fmax(value, 0.0), 1.0));
}
} // namespace

ControlMap::ControlMap(int id, const juce::String& name) : id_(id), name_(name)
{
}

ControlMap::ControlMap(const ControlMap& other)
    : entries_(other.entries_), index_(other.index_), id_(other.id_), name_(other.name_), requests_(other.requests_)
{
}

ControlMap& ControlMap::operator=(const ControlMap& other)
{
    if (this != &other)
    {
        // processControl takes the same mutex, so it sees either the old bindings or the new ones,
        // never a mix.
        const juce::ScopedLock hold(gControlMapMutex);
        entries_ = other.entries_;
        index_ = other.index_;
        id_ = other.id_;
        name_ = other.name_;
        requests_ = other.requests_;
    }
    return *this;
}

void ControlMap::requestForAssignment(Type type, int control, int parameter, float value)
{
    // A full ring drops the newest request.
    requests_.push(AssignmentRequest{type, control, parameter, value});
}

bool ControlMap::processControl(ControlMapSmoothingState* state, Type type, int control, float value)
{
    // The caller gets false, and the value is dropped, whenever another thread holds the mutex (a
    // load, save or edit).
    const juce::ScopedTryLock hold(gControlMapMutex);
    if (!hold.isLocked())
        return false;
    const auto range = entries_.equal_range(ControlKey{type, control});
    for (auto item = range.first; item != range.second; ++item)
    {
        const float target = item->second.processTargetValue(value);
        // With a null state, the targets are computed and then discarded.
        if (state != nullptr)
            state->setTargetValue(item->second.getParameter(), target);
    }
    return true;
}

void ControlMap::handleAssignmentRequest(ControlMapSmoothingState* state)
{
    AssignmentRequest request;
    // Each request binds first and then applies its own value, so the parameter jumps to the
    // controller's position at once. If the try-lock fails, the binding stays but that first value
    // is not applied.
    while (requests_.pop(request))
    {
        addEntry(request.type, request.control, request.parameter);
        processControl(state, request.type, request.control, request.value);
        if (state != nullptr)
            state->insert(request.parameter);
    }
}

void ControlMap::addEntry(Type type, int control, int parameter)
{
    const juce::ScopedLock hold(gControlMapMutex);
    const ControlKey key{type, control};
    // A parameter has at most one controller. Learning cc 10 for a parameter bound to cc 7 removes
    // the cc 7 entry before adding the new one. Learning cc 7 again changes nothing.
    const auto bound = index_.find(parameter);
    if (bound != index_.end())
    {
        if (bound->second == key)
            return;
        // The mutex is already held here; a juce::CriticalSection may be re-entered by the thread
        // that holds it.
        removeEntry(bound->second.first, bound->second.second, parameter);
    }
    // A multimap inserts after the entries the key already has.
    entries_.emplace(key, ControlMapEntry(parameter));
    index_[parameter] = key;
}

void ControlMap::removeEntry(Type type, int control, int parameter)
{
    const juce::ScopedLock hold(gControlMapMutex);
    const ControlKey key{type, control};
    // A parameter of zero or more removes that one binding. A negative parameter removes every
    // binding of the controller.
    if (parameter >= 0)
    {
        const auto item = find(key, parameter);
        if (item == entries_.end())
            return;
        entries_.erase(item);
        index_.erase(parameter);
        return;
    }
    const auto range = entries_.equal_range(key);
    // The index records are erased while the range's iterators are still valid, before the entries
    // themselves go.
    for (auto item = range.first; item != range.second; ++item)
        index_.erase(item->second.getParameter());
    entries_.erase(range.first, range.second);
}

void ControlMap::removeParameter(int parameter)
{
    const juce::ScopedLock hold(gControlMapMutex);
    const auto bound = index_.find(parameter);
    if (bound != index_.end())
    {
        const ControlKey key = bound->second;
        removeEntry(key.first, key.second, parameter);
    }
}

void ControlMap::setMin(Type type, int control, int parameter, float value)
{
    const juce::ScopedLock hold(gControlMapMutex);
    // A negative parameter selects the first entry filed under the controller.
    const auto item = parameter >= 0 ? find({type, control}, parameter) : entries_.find({type, control});
    if (item != entries_.end())
        item->second.setMin(value);
}

void ControlMap::setMax(Type type, int control, int parameter, float value)
{
    const juce::ScopedLock hold(gControlMapMutex);
    const auto item = parameter >= 0 ? find({type, control}, parameter) : entries_.find({type, control});
    if (item != entries_.end())
        item->second.setMax(value);
}

float ControlMap::getMin(Type type, int control, int parameter)
{
    const juce::ScopedLock hold(gControlMapMutex);
    const ControlMapEntry* entry = findEntry(type, control, parameter);
    // An unbound pair reports the default range.
    return entry != nullptr ? entry->getMin() : kDefaultMinValue;
}

float ControlMap::getMax(Type type, int control, int parameter)
{
    const juce::ScopedLock hold(gControlMapMutex);
    const ControlMapEntry* entry = findEntry(type, control, parameter);
    return entry != nullptr ? entry->getMax() : kDefaultMaxValue;
}

void ControlMap::clear()
{
    const juce::ScopedLock hold(gControlMapMutex);
    entries_.clear();
    index_.clear();
}

ControlMap::Entries::iterator ControlMap::find(const ControlKey& key, int parameter)
{
    // The search is linear, but only within the entries of one key.
    const auto range = entries_.equal_range(key);
    for (auto item = range.first; item != range.second; ++item)
        if (item->second.getParameter() == parameter)
            return item;
    return entries_.end();
}

const ControlMapEntry* ControlMap::findEntry(Type type, int control, int parameter) const
{
    const auto range = entries_.equal_range(ControlKey{type, control});
    for (auto item = range.first; item != range.second; ++item)
        if (parameter < 0 || item->second.getParameter() == parameter)
            return &item->second;
    return nullptr;
}

bool ControlMap::hasEntry(Type type, int control, int parameter) const
{
    // The answer comes from index_ alone, which holds exactly one key per bound parameter.
    const auto bound = index_.find(parameter);
    return bound != index_.end() && bound->second == ControlKey{type, control};
}

bool ControlMap::isMapped(int parameter) const
{
    return index_.count(parameter) != 0;
}

ControlKey ControlMap::getKey(int parameter) const
{
    const auto bound = index_.find(parameter);
    return bound != index_.end() ? bound->second : kNullKey;
}

int ControlMap::getControlId(int parameter) const
{
    return getKey(parameter).second;
}

Type ControlMap::getControlType(int parameter) const
{
    return getKey(parameter).first;
}

int ControlMap::compare(ControlMap& other)
{
    // This is an equality test, not an ordering. Sizes of 3 and 5 give -2, and equal sizes with
    // any binding or range unmatched give -1.
    if (entries_.size() != other.entries_.size())
        return int(entries_.size()) - int(other.entries_.size());
    for (const auto& item : entries_)
    {
        const ControlMapEntry* match = other.findEntry(item.first.first, item.first.second, item.second.getParameter());
        if (match == nullptr || match->getMax() != item.second.getMax() || match->getMin() != item.second.getMin())
            return -1;
    }
    return 0;
}

void ControlMap::load(const juce::File& file)
{
    const juce::ScopedLock hold(gControlMapMutex);
    // An unsafe or unparsable file leaves the map as it was.
    if (!XmlNesting::IsSafeToParse(file))
        return;
    const std::unique_ptr<juce::XmlElement> root = juce::XmlDocument::parse(file);
    if (root == nullptr)
        return;
    // The name and id are read before the tag check, so a file with another root tag still renames
    // the map but adds no bindings.
    if (const juce::String* name = FindAttribute(*root, kMainMapNameAttribute))
        name_ = *name;
    if (const juce::String* id = FindAttribute(*root, kMainMapIDAttribute))
        id_ = id->getIntValue();
    if (!root->hasTagName(kMainMapTag))
        return;
    // load never clears the map, so the file's bindings are merged into those already present.
    // Only inner maps carrying the default name are read.
    for (const juce::XmlElement* inner : root->getChildIterator())
    {
        const juce::String* innerName = FindAttribute(*inner, kMapNameAttribute);
        if (inner->hasTagName(kMapTag) && innerName != nullptr && *innerName == kDefaultMapName)
            loadMap(*inner);
    }
}

void ControlMap::loadMap(const juce::XmlElement& element)
{
    for (const juce::XmlElement* control : element.getChildWithTagNameIterator(kControlTag))
    {
        // A missing number reads as 0, and a missing or unknown type reads as none.
        const int number = IntAttribute(*control, kControlIdAttribute, 0);
        const Type type = TypeFromText(FindAttribute(*control, kTypeAttribute));
        for (const juce::XmlElement* entry : control->getChildWithTagNameIterator(kEntryTag))
            loadEntry(type, number, *entry);
    }
}

void ControlMap::loadEntry(Type type, int control, const juce::XmlElement& element)
{
    const int parameter = IntAttribute(element, kEntryParameterAttribute, 0);
    // A file names any parameter it likes; only the learnable ones may be
    // driven, and an index past them would reach the parameter road unchecked.
    if (!ControlKeys::IsLearnableParameter(parameter))
        return;
    // A missing end reads as 0, as files without it always have.
    const float min = RangeEnd(DoubleAttribute(element, kEntryMinAttribute, 0.0), kDefaultMinValue);
    const float max = RangeEnd(DoubleAttribute(element, kEntryMaxAttribute, 0.0), kDefaultMaxValue);
    // The entry is created first, so setMin and setMax find it by its parameter.
    addEntry(type, control, parameter);
    setMin(type, control, parameter, min);
    setMax(type, control, parameter, max);
}

void ControlMap::save(const juce::File& file)
{
    const juce::ScopedLock hold(gControlMapMutex);
    juce::XmlElement root(kMainMapTag);
    root.setAttribute(kMainMapNameAttribute, name_);
    root.setAttribute(kMainMapIDAttribute, id_);
    // addChildElement gives the root ownership of this element, so the root deletes it when it
    // goes out of scope.
    auto* inner = new juce::XmlElement(kMapTag);
    inner->setAttribute(kMapNameAttribute, kDefaultMapName);
    saveMap(*inner);
    root.addChildElement(inner);
    juce::XmlElement::TextFormat format;
    format.lineWrapLength = kFileLineWrap;
    // A write that fails leaves the old file; the configuration is then
    // missing its latest edits at the next load, which nothing can report.
    root.writeTo(file, format);
}

void ControlMap::saveMap(juce::XmlElement& element)
{
    juce::XmlElement* control = nullptr;
    ControlKey current = kNullKey;
    for (const auto& item : entries_)
    {
        // Entries with the same key are adjacent in the multimap, so each controller gets exactly
        // one control element. The null check opens the first one even if the first key equals
        // kNullKey.
        if (control == nullptr || item.first != current)
        {
            current = item.first;
            control = element.createNewChildElement(kControlTag);
            control->setAttribute(kTypeAttribute, kTypeAttributes[current.first]);
            control->setAttribute(kControlIdAttribute, current.second);
        }
        juce::XmlElement* entry = control->createNewChildElement(kEntryTag);
        entry->setAttribute(kEntryParameterAttribute, item.second.getParameter());
        // Ranges are written as doubles and narrowed back to float by RangeEnd on load.
        entry->setAttribute(kEntryMinAttribute, double(item.second.getMin()));
        entry->setAttribute(kEntryMaxAttribute, double(item.second.getMax()));
    }
}
