#pragma once
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include <juce_core/juce_core.h>

#include "ControlMap.h"

// The process's store of controller configurations, by name: read from the
// control folder when first initialised, written back when destroyed.
//
// Maps are shared: a client keeps the map it uses alive, so that removing a
// configuration, or reading the folder again, never frees a map that another
// instance is still playing through.
class ControlMapRepository
{
public:
    static constexpr const char* kControlMapFileFilter = "*.xml";
    static constexpr const char* kMapRepositoryFile = "configurations.props";
    static constexpr const char* kDefaultMapName = "default";

    static constexpr const char* kAlreadyExistsMessage = "could not add configuration, already exists";
    static constexpr const char* kUpdateNotFoundMessage = "could not save configuration, does not exists";
    static constexpr const char* kRemoveNotFoundMessage = "could not remove configuration, does not exists";
    static constexpr const char* kInvalidNameMessage =
        "could not add configuration, the name must be a plain file name: not empty, not starting with '.', "
        "without '/', '\\' or '..'";

    ControlMapRepository() = default;
    virtual ~ControlMapRepository();
    ControlMapRepository(const ControlMapRepository&) = delete;
    ControlMapRepository& operator=(const ControlMapRepository&) = delete;

    // Reads the folder the first time it exists; later calls do nothing.
    void init(const juce::File& folder);
    void load();
    void saveAll();

    // Throws ControlMapAlreadyExists, or ControlMapInvalidName for a name
    // that cannot be a file name of the folder.
    void add(const juce::String& name, const ControlMap& map);
    void add(ControlMap& map);
    void add(const std::map<juce::String, ControlMap>& maps);
    // Throws ControlMapNotFound.
    void update(const juce::String& name, const ControlMap& map);
    void remove(const juce::String& name);

    // The stored map, or the shared empty map; never null.
    ControlMap* get(const juce::String& name);
    std::shared_ptr<ControlMap> getShared(const juce::String& name);
    ControlMap* getEmptyMap();
    std::shared_ptr<ControlMap> getSharedEmptyMap();
    bool exists(juce::String name) const;
    // True when the map is the very object stored under its name.
    bool isStored(const ControlMap* map) const;
    ControlMap* getDefault();
    void setDefault(const juce::String& name);
    juce::String getConfigName(int id) const;
    int getConfigId(int n) const;
    std::vector<juce::String> getConfigNames() const;
    int getConfigCount() const { return int(configurations_.size()); }
    std::set<int> getBusyIds() const;
    int takeAvailableId();
    void clear();
    static void clearStaticData();
    void setSaveDirectory(const juce::File& folder) { saveFolder_ = folder; }
    const juce::File& getSaveDirectory() const { return saveFolder_; }
    bool isInitialised() const { return initialised_; }

private:
    void store(const juce::String& name, const ControlMap& map);
    void loadFile(const juce::File& file);
    void readDefault();
    void writeDefault();

    juce::File saveFolder_;
    std::map<juce::String, std::shared_ptr<ControlMap>> configurations_;
    std::optional<juce::String> default_;
    juce::Array<juce::File> removedFiles_;
    std::set<int> reservedIds_;
    juce::CriticalSection lock_;
    bool initialised_ = false;

    static inline std::shared_ptr<ControlMap> sEmptyMap;
};
