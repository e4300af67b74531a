/*
 * Keeps the process's configurations as shared ControlMap objects keyed by name. They are read
 * from XML files in one folder and written back by saveAll when the repository is destroyed.
 * takeAvailableId hands out the smallest free id and holds it in reservedIds_ until the map that
 * took it is stored or rejected. Removing a configuration only records its file, which saveAll
 * deletes before writing the remaining maps and the default name into a properties file. Reloading
 * or removing drops only the repository's reference, so clients keep playing through maps that are
 * no longer stored.
 */
#include "ControlMapRepository.h"

#include <algorithm>

#include <juce_data_structures/juce_data_structures.h>

#include "ConfigurationName.h"
#include "ControlMapAlreadyExists.h"
#include "ControlMapInvalidName.h"
#include "ControlMapNotFound.h"
#include "XmlNesting.h"

namespace
{
// A negative delay turns timed saving off, so the properties file is written only by the explicit
// save in writeDefault, never by reading it.
juce::PropertiesFile::Options PropertiesOptions()
{
    juce::PropertiesFile::Options options;
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    options.millisecondsBeforeSaving = -1;
    return options;
}
} // namespace

ControlMapRepository::~ControlMapRepository()
{
    // Writing comes first, while the maps are still held. Afterwards the repository lets go of its
    // maps and of the empty map; clients that still hold them keep them alive.
    saveAll();
    configurations_.clear();
    sEmptyMap.reset();
}

void ControlMapRepository::init(const juce::File& folder)
{
    // A missing folder leaves the repository uninitialised, so a later call with an existing
    // folder can still read it.
    if (initialised_ || !folder.isDirectory())
        return;
    saveFolder_ = folder;
    load();
    initialised_ = true;
}

void ControlMapRepository::load()
{
    const juce::ScopedLock hold(lock_);
    // Everything in memory is replaced. Maps held by clients survive but are no longer stored, so
    // isStored is false for them and save and remove pass them over.
    configurations_.clear();
    default_.reset();
    juce::Array<juce::File> files =
        saveFolder_.findChildFiles(juce::File::findFiles, false, kControlMapFileFilter);
    // A folder listing comes in no particular order; sorting it makes the
    // file that keeps a contested id the same on every machine.
    std::sort(files.begin(), files.end(),
              [](const juce::File& a, const juce::File& b) { return a.getFileName() < b.getFileName(); });
    for (const juce::File& file : files)
        if (file.hasFileExtension("xml"))
            loadFile(file);
    readDefault();
}

void ControlMapRepository::loadFile(const juce::File& file)
{
    ControlMap map(-1, {});
    map.load(file);
    // Busy ids are those of the maps already read plus the ids still reserved. For example, if
    // A.xml and B.xml both hold id 3, A is read first and keeps it, and B gets the lowest id that
    // is not busy.
    const std::set<int> busy = getBusyIds();
    // -1 belongs to the shared empty map: a file without an id (or with a
    // negative one) would otherwise be found when a chunk asks for the empty
    // map's id.
    if (map.getId() < 0 || busy.count(map.getId()) != 0)
        map.setId(takeAvailableId());
    // The file name, not the name inside the file, becomes the configuration's name and key.
    map.setName(file.getFileNameWithoutExtension());
    // Two files give one name only on a volume that tells A.xml from A.XML;
    // the second is skipped rather than thrown out of the plug-in's
    // construction.
    if (configurations_.count(map.getName()) != 0)
    {
        // The skipped map may hold an id just reserved for it; releasing that id keeps it free.
        reservedIds_.erase(map.getId());
        return;
    }
    store(map.getName(), map);
}

void ControlMapRepository::readDefault()
{
    const juce::File file = saveFolder_.getChildFile(kMapRepositoryFile);
    // A file the parser cannot safely be given names no default.
    const juce::String name = !file.existsAsFile() || XmlNesting::IsSafeToParse(file)
                                  ? juce::PropertiesFile(file, PropertiesOptions()).getValue(kDefaultMapName)
                                  : juce::String();
    // When the recorded name is absent or not stored, the first configuration in name order
    // becomes the default. With none stored, the default stays unset, as load reset it.
    if (configurations_.count(name) != 0)
        default_ = name;
    else if (!configurations_.empty())
        default_ = configurations_.begin()->first;
}

void ControlMapRepository::saveAll()
{
    // Without a folder (init never found it) there is nowhere to write.
    if (saveFolder_ == juce::File())
        return;
    // Removed files are deleted before the remaining maps are written, so a configuration that was
    // removed and added again under the same name is written anew and kept.
    for (const juce::File& file : removedFiles_)
        if (file.existsAsFile())
            file.deleteFile();
    for (const auto& [name, map] : configurations_)
        if (ConfigurationName::StaysInFolder(map->getName()))
            map->save(ConfigurationName::FileIn(saveFolder_, map->getName()));
    writeDefault();
}

void ControlMapRepository::writeDefault()
{
    const juce::File file = saveFolder_.getChildFile(kMapRepositoryFile);
    // The properties object reads the file it replaces: one the parser
    // cannot safely be given goes first.
    if (file.existsAsFile() && !XmlNesting::IsSafeToParse(file))
        file.deleteFile();
    juce::PropertiesFile properties(file, PropertiesOptions());
    if (default_)
        properties.setValue(kDefaultMapName, *default_);
    properties.save();
}

void ControlMapRepository::add(const juce::String& name, const ControlMap& map)
{
    const juce::ScopedLock hold(lock_);
    // The key and the map's own name are both checked, since saveAll writes each map under its own
    // name. Every failure releases the id the map reserved, as store does on success, so a
    // rejected map leaves no id taken.
    if (!ConfigurationName::IsValid(name) || !ConfigurationName::StaysInFolder(map.getName()))
    {
        reservedIds_.erase(map.getId());
        throw ControlMapInvalidName(kInvalidNameMessage);
    }
    if (configurations_.count(name) != 0)
    {
        reservedIds_.erase(map.getId());
        throw ControlMapAlreadyExists(kAlreadyExistsMessage);
    }
    store(name, map);
}

void ControlMapRepository::store(const juce::String& name, const ControlMap& map)
{
    // The map is copied into a new shared object. A map already under the name is replaced only
    // for the repository, not for the clients that hold it.
    configurations_[name] = std::make_shared<ControlMap>(map);
    reservedIds_.erase(map.getId());
}

void ControlMapRepository::add(ControlMap& map)
{
    // The new id is written into the caller's map as well.
    map.setId(takeAvailableId());
    add(map.getName(), map);
}

void ControlMapRepository::add(const std::map<juce::String, ControlMap>& maps)
{
    const juce::ScopedLock hold(lock_);
    // add takes lock_ again; juce::CriticalSection is re-entrant, so the thread already holding it
    // does not block. A throw stops the loop, and the maps added before it stay stored.
    for (const auto& [name, map] : maps)
        add(name, map);
}

void ControlMapRepository::update(const juce::String& name, const ControlMap& map)
{
    const juce::ScopedLock hold(lock_);
    const auto stored = configurations_.find(name);
    if (stored == configurations_.end())
        throw ControlMapNotFound(kUpdateNotFoundMessage);
    // Assigning into the stored object, instead of replacing the pointer, lets every client
    // holding it see the new bindings. Passing the stored object itself copies nothing.
    if (stored->second.get() != &map)
        *stored->second = map;
    reservedIds_.erase(map.getId());
}

void ControlMapRepository::remove(const juce::String& name)
{
    const juce::ScopedLock hold(lock_);
    const auto stored = configurations_.find(name);
    if (stored == configurations_.end())
        throw ControlMapNotFound(kRemoveNotFoundMessage);
    // The file is only recorded here; it is deleted at the next saveAll.
    if (ConfigurationName::StaysInFolder(stored->second->getName()))
        removedFiles_.add(ConfigurationName::FileIn(saveFolder_, stored->second->getName()));
    if (default_ && *default_ == name)
    {
        // A removed default passes to the next name in order, wrapping to the first. For example,
        // with A, B and C stored and C the default, A becomes the default. When the removed map is
        // the only one, no default remains.
        auto next = std::next(stored);
        if (next == configurations_.end())
            next = configurations_.begin();
        if (next == stored)
            default_.reset();
        else
            default_ = next->first;
    }
    // Clients that use the map keep it alive until they let it go.
    configurations_.erase(stored);
}

ControlMap* ControlMapRepository::get(const juce::String& name)
{
    // The pointer stays valid only while the repository or a client holds the map.
    return getShared(name).get();
}

std::shared_ptr<ControlMap> ControlMapRepository::getShared(const juce::String& name)
{
    // This lookup takes no lock; a missing name gives the shared empty map instead of null.
    const auto stored = configurations_.find(name);
    return stored != configurations_.end() ? stored->second : getSharedEmptyMap();
}

ControlMap* ControlMapRepository::getEmptyMap()
{
    return getSharedEmptyMap().get();
}

std::shared_ptr<ControlMap> ControlMapRepository::getSharedEmptyMap()
{
    // Instances on different host threads may ask for it first together.
    const juce::ScopedLock hold(lock_);
    if (!sEmptyMap)
        sEmptyMap = std::make_shared<ControlMap>(-1, juce::String());
    return sEmptyMap;
}

bool ControlMapRepository::exists(juce::String name) const
{
    return configurations_.count(name) != 0;
}

bool ControlMapRepository::isStored(const ControlMap* map) const
{
    if (map == nullptr)
        return false;
    const auto stored = configurations_.find(map->getName());
    // Identity, not name, decides: a copy with the same name, or a map dropped by load or remove,
    // is not stored.
    return stored != configurations_.end() && stored->second.get() == map;
}

ControlMap* ControlMapRepository::getDefault()
{
    if (!default_)
        return nullptr;
    const auto stored = configurations_.find(*default_);
    return stored != configurations_.end() ? stored->second.get() : nullptr;
}

void ControlMapRepository::setDefault(const juce::String& name)
{
    // A name that is not stored is ignored, and the default stays as it was.
    if (configurations_.count(name) != 0)
        default_ = name;
}

juce::String ControlMapRepository::getConfigName(int id) const
{
    // Returns the first name in name order whose map has the id, or an empty name when no map has
    // it.
    for (const auto& [name, map] : configurations_)
        if (map->getId() == id)
            return name;
    return {};
}

int ControlMapRepository::getConfigId(int n) const
{
    // n counts positions in name order; out of range gives -1.
    if (n < 0 || n >= int(configurations_.size()))
        return -1;
    return std::next(configurations_.begin(), n)->second->getId();
}

std::vector<juce::String> ControlMapRepository::getConfigNames() const
{
    std::vector<juce::String> names;
    for (const auto& item : configurations_)
        names.push_back(item.first);
    return names;
}

std::set<int> ControlMapRepository::getBusyIds() const
{
    std::set<int> busy = reservedIds_;
    for (const auto& item : configurations_)
        busy.insert(item.second->getId());
    return busy;
}

int ControlMapRepository::takeAvailableId()
{
    const juce::ScopedLock hold(lock_);
    const std::set<int> busy = getBusyIds();
    // The smallest non-negative id that is not busy is taken, so -1 stays the empty map's. For
    // example, with 0, 1 and 3 busy, 2 is returned and stays reserved until store, update or a
    // rejecting add releases it.
    int id = 0;
    while (busy.count(id) != 0)
        ++id;
    reservedIds_.insert(id);
    return id;
}

void ControlMapRepository::clear()
{
    // Only memory is cleared: files and recorded removals stay, and clients keep the maps they
    // hold.
    configurations_.clear();
    default_.reset();
}

void ControlMapRepository::clearStaticData()
{
    // Only this static reference goes; getSharedEmptyMap makes a new empty map on the next
    // request.
    sEmptyMap.reset();
}
