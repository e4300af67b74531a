#pragma once
#include <array>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "RackModules.h"

class RackWrites;

// Which module stands in which slot of the two racks, following the slot
// parameters 412..423. The decision and the unplugging of a module that
// leaves its slot are made at once, on the thread that changed the slot
// parameter: a whole patch applies its slots before its cables, so the
// patch's own cables win. The rack views only follow the model at their
// idle.
//
// Owned by the editor object for the plug-in's life. One mutex guards the
// slot contents; no lock is held while the writes are made (they echo back
// through the plug-in). Slot parameters are not MIDI-learnable and presets
// load on the loader thread, so the audio thread never comes here. Cables
// are unplugged only while an editor is open (cables set); while it is
// closed the model only keeps track.
class RackModel
{
public:
    static constexpr int kEmpty = -1;
    // Writes one slot change makes at most: a module's jacks (the formant
    // has 15), and one more to empty the slot a module moved from.
    static constexpr size_t kMaxWrites = 24;

    RackModel();

    // Where the unplug writes go; null while no editor is open. Waits for
    // writes under way, so the old target may go once it returns.
    void setWrites(RackWrites* writes);

    // Takes every slot from the stored values, unplugging nothing (as a
    // rack built on a patch does).
    void Load(const std::function<float(int index)>& read);

    // The echo of a slot parameter; other indices are ignored.
    void SlotEcho(int index, float value);

    // The module shown in a slot (kEmpty for the "Empty" panel), and the
    // slot a module stands in (-1 when none: its jacks are disabled).
    int ModuleIn(int rack, int slot) const;
    int SlotOf(int rack, int module) const;
    bool IsPlaced(int rack, int module) const { return SlotOf(rack, module) >= 0; }
    // Raised on every change of slot contents; views compare it at idle.
    unsigned Version() const { return version_.load(std::memory_order_acquire); }

    // The module menu of a rack: each module with whether it may be chosen
    // (not when it stands in any slot), then "Empty", always enabled.
    struct MenuEntry
    {
        std::string name;
        bool enabled;
    };
    std::vector<MenuEntry> Menu(int rack) const;
    // The slot parameter's value for a menu entry: the entry's index.
    static float MenuValue(int entry) { return float(entry); }

    // The list number a slot value selects: truncated toward zero; NaN, a
    // huge value or anything outside the list selects "Empty".
    static int ModuleOfValue(int rack, float value);

private:
    struct Write
    {
        enum Kind
        {
            kInput,
            kOutput,
            kEmptySlot,
        } kind;
        int number;
    };
    static constexpr int kMaxSlots = 8;
    static constexpr int kMaxModules = 15;
    // Fixed storage: a slot echo allocates nothing.
    struct Writes
    {
        std::array<Write, kMaxWrites> items;
        size_t count = 0;
        void Add(Write w)
        {
            if (count < items.size())
                items[count++] = w;
        }
    };

    // Decides under the lock; fills the writes to make after it.
    void Decide(int rack, int slot, int module, RackWrites*& writes, Writes& todo);
    static void Unplug(const RackModules::Module& module, Writes& writes);

    mutable std::mutex lock_;
    RackWrites* writes_ = nullptr;
    int writing_ = 0; // echoes making their writes now
    std::condition_variable idle_;
    std::array<std::array<int, kMaxSlots>, RackModules::kNbrRacks> slots_{};
    std::array<std::array<int, kMaxModules>, RackModules::kNbrRacks> placed_{};
    std::atomic<unsigned> version_{0};
};
