#pragma once
#include <map>

class ControlMap;
class ControlMapHandler;

// One instance's glides: an entry for each parameter its current map drives.
// Entries are added and removed on the GUI thread, and stepped on the audio
// thread, both under the client lock.
class ControlMapSmoothingState
{
public:
    // Distance below which an entry snaps to its target and stops.
    static constexpr float kSmoothingActiveEpsilon = 0.005f;

    struct Entry
    {
        bool active = false;  // gliding; an inactive entry reports nothing
        float target = 0.0f;  // parameter value the glide heads for
        float current = 0.0f; // value reported at the last step

        // One step; false when the entry was inactive.
        bool processSmoothedValue();
    };

    // Rebuilds the entries from the parameters the map drives, all inactive at 0.
    void load(const ControlMap* map);
    // Adds an inactive entry at 0 unless the parameter has one.
    void insert(int parameter);
    void clear(int parameter);
    void clearAll() { entries_.clear(); }
    // Starts a glide of a parameter that has an entry; others are ignored.
    void setTargetValue(int parameter, float value);
    // One step of every active entry, in ascending parameter order, each
    // reported to the handler.
    void processMapping(ControlMapHandler* handler);

    const Entry* find(int parameter) const;
    int size() const { return int(entries_.size()); }

private:
    std::map<int, Entry> entries_;
};
