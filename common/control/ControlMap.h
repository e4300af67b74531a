#pragma once
#include <map>

#include <juce_core/juce_core.h>

#include "CircularFifo.h"
#include "ControlKey.h"
#include "ControlMapEntry.h"
#include "ControlMapInterface.h"
#include "SaveableInterface.h"

// One named controller configuration: which controllers drive which
// parameters, over which ranges, and the learn requests waiting to become
// bindings. Instances that use the same configuration share one map.
class ControlMap final : public ControlMapInterface, public SaveableInterface
{
public:
    static constexpr float kDefaultMinValue = ControlMapEntry::kDefaultMinValue;
    static constexpr float kDefaultMaxValue = ControlMapEntry::kDefaultMaxValue;
    static inline const ControlKey kNullKey{none, -1};

    // The map file's vocabulary.
    static constexpr const char* kMainMapTag = "map";
    static constexpr const char* kMainMapNameAttribute = "name";
    static constexpr const char* kMainMapIDAttribute = "id";
    static constexpr const char* kMapTag = "map";
    static constexpr const char* kMapNameAttribute = "name";
    static constexpr const char* kDefaultMapName = "map";
    static constexpr const char* kControlTag = "control";
    static constexpr const char* kTypeAttribute = "type";
    static constexpr const char* kControlIdAttribute = "id";
    static constexpr const char* kEntryTag = "entry";
    static constexpr const char* kEntryParameterAttribute = "param";
    static constexpr const char* kEntryMinAttribute = "min";
    static constexpr const char* kEntryMaxAttribute = "max";
    static constexpr const char* kTypeAttributes[] = {"none", "cc", "nrpn"}; // indexed by Type
    // Map files are written with lines wrapped at this length.
    static constexpr int kFileLineWrap = 60;

    // A learn request: bind this controller to this parameter. A slot never
    // written holds (none, -1, -1, 0).
    struct AssignmentRequest
    {
        Type type = none;
        int control = -1;   // control number, NRPN numbers with their offset
        int parameter = -1; // parameter index
        float value = 0.0f; // the controller value 0..1 that triggered the learn
    };
    static constexpr uint32_t kAssignmentRingSize = 16;

    ControlMap(int id, const juce::String& name);
    ControlMap(const ControlMap& other);
    ControlMap& operator=(const ControlMap& other);
    ~ControlMap() = default;

    // Learning (ControlMapInterface).
    void requestForAssignment(Type type, int control, int parameter, float value) override;
    bool processControl(ControlMapSmoothingState* state, Type type, int control, float value) override;
    void handleAssignmentRequest(ControlMapSmoothingState* state) override;

    // Editing; each takes the map lock.
    void addEntry(Type type, int control, int parameter);
    void removeEntry(Type type, int control, int parameter);
    void removeParameter(int parameter);
    void setMin(Type type, int control, int parameter, float value);
    void setMax(Type type, int control, int parameter, float value);
    float getMin(Type type, int control, int parameter);
    float getMax(Type type, int control, int parameter);
    void clear();

    // Queries, without the lock, for the thread that edits.
    const ControlMapEntry* findEntry(Type type, int control, int parameter) const;
    bool hasEntry(Type type, int control, int parameter) const;
    bool isMapped(int parameter) const;
    ControlKey getKey(int parameter) const;
    int getControlId(int parameter) const;
    Type getControlType(int parameter) const;
    int compare(ControlMap& other);
    int getEntryCount() const { return int(entries_.size()); }
    bool hasPendingRequests() const { return !requests_.isEmpty(); }
    // Parameters of the entries, in key order and binding order.
    template <typename Visit>
    void forEachParameter(Visit visit) const
    {
        for (const auto& item : entries_)
            visit(item.second.getParameter());
    }

    int getId() const { return id_; }
    void setId(int id) { id_ = id; }
    const juce::String& getName() const { return name_; }
    void setName(const juce::String& name) { name_ = name; }

    // Files (SaveableInterface). Loading adds to what the map holds.
    void load(const juce::File& file) override;
    void save(const juce::File& file) override;
    void loadMap(const juce::XmlElement& element);
    void saveMap(juce::XmlElement& element);

private:
    using Entries = std::multimap<ControlKey, ControlMapEntry>;

    Entries::iterator find(const ControlKey& key, int parameter);
    void loadEntry(Type type, int control, const juce::XmlElement& element);

    Entries entries_;                   // by controller; a key's entries in binding order
    std::map<int, ControlKey> index_;   // parameter -> its one controller
    int id_;                            // -1: the shared empty map, or no id yet
    juce::String name_;
    CircularFifo<AssignmentRequest, kAssignmentRingSize> requests_;
};
