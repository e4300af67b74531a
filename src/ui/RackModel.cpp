/*
 * Keeps, for each rack, the module in each slot and the slot of each module, as two tables held
 * inverse to each other. Load rebuilds both from stored values and writes nothing. SlotEcho runs
 * Decide under the lock, then makes the resulting unplug and empty-slot writes with the lock
 * released, because those writes echo back into SlotEcho. writing_ counts the echoes still
 * writing, so setWrites can wait until no write uses the old target.
 */
#include "RackModel.h"

#include "RackWrites.h"

RackModel::RackModel()
{
    // The tables are built here, never on a thread that changes a parameter.
    for (int r = 0; r < RackModules::kNbrRacks; ++r)
        RackModules::Get(r);
    // Every slot starts Empty and every module starts unplaced, including the unused slots past a
    // rack's slotCount.
    for (auto& rack : slots_)
        rack.fill(kEmpty);
    for (auto& rack : placed_)
        rack.fill(-1);
}

void RackModel::setWrites(RackWrites* writes)
{
    std::unique_lock<std::mutex> hold(lock_);
    idle_.wait(hold, [this] { return writing_ == 0; });
    writes_ = writes;
}

// Example with the six-module two-unit rack: 2.7 selects module 2, -0.5 truncates to module 0, and
// 6.0 (its EmptyValue) or -1.0 select kEmpty.
int RackModel::ModuleOfValue(int rack, float value)
{
    const int count = RackModules::Get(rack).ModuleCount();
    // Written so that NaN fails too; then the truncation is defined.
    if (!(value > -1.0f && value < float(count)))
        return kEmpty;
    return static_cast<int>(value);
}

void RackModel::Load(const std::function<float(int index)>& read)
{
    std::lock_guard<std::mutex> hold(lock_);
    for (int r = 0; r < RackModules::kNbrRacks; ++r)
    {
        const RackModules::Rack& layout = RackModules::Get(r);
        slots_[size_t(r)].fill(kEmpty);
        placed_[size_t(r)].fill(-1);
        for (int slot = 0; slot < layout.slotCount; ++slot)
        {
            const int module = ModuleOfValue(r, read(layout.firstSlotParameter + slot));
            if (module == kEmpty)
                continue;
            // A module named by two slots stands in the later one.
            const int before = placed_[size_t(r)][size_t(module)];
            if (before >= 0)
                slots_[size_t(r)][size_t(before)] = kEmpty;
            slots_[size_t(r)][size_t(slot)] = module;
            placed_[size_t(r)][size_t(module)] = slot;
        }
    }
    // A single raise covers the whole load.
    version_.fetch_add(1, std::memory_order_acq_rel);
}

void RackModel::Unplug(const RackModules::Module& module, Writes& writes)
{
    for (int input : module.inputs)
        writes.Add({Write::kInput, input});
    for (int output : module.outputs)
        writes.Add({Write::kOutput, output});
}

// Returns with nothing to write when the chosen module already stands in the slot. Example: Filter
// 2 stands in slot 0 and the echo sets slot 2 to 1.0. Whatever stood in slot 2 is unplugged, slot
// 0 becomes Empty and is queued to be written, and slot 2 takes module 1.
void RackModel::Decide(int rack, int slot, int module, RackWrites*& writes, Writes& todo)
{
    const RackModules::Rack& layout = RackModules::Get(rack);
    auto& slots = slots_[size_t(rack)];
    auto& placed = placed_[size_t(rack)];
    writes = writes_;
    if (module != kEmpty && slots[size_t(slot)] == module)
        return;
    const int leaving = slots[size_t(slot)];
    if (leaving != kEmpty)
    {
        Unplug(layout.modules[size_t(leaving)], todo);
        placed[size_t(leaving)] = -1;
    }
    slots[size_t(slot)] = kEmpty;
    if (module != kEmpty)
    {
        // A module that moves keeps its cables; the slot it leaves is
        // written "Empty", so the saved patch reloads as it is shown.
        const int from = placed[size_t(module)];
        if (from >= 0)
        {
            slots[size_t(from)] = kEmpty;
            todo.Add({Write::kEmptySlot, layout.firstSlotParameter + from});
        }
        slots[size_t(slot)] = module;
        placed[size_t(module)] = slot;
    }
    version_.fetch_add(1, std::memory_order_acq_rel);
    // With no target the model still changes but nothing is written. Otherwise writing_ is raised
    // here under the lock and lowered by SlotEcho once its writes are done.
    if (writes == nullptr)
        todo.count = 0;
    else if (todo.count > 0)
        ++writing_;
}

void RackModel::SlotEcho(int index, float value)
{
    int rack = 0;
    int slot = 0;
    if (!RackModules::SlotOf(index, rack, slot))
        return;
    RackWrites* writes = nullptr;
    Writes todo;
    {
        std::lock_guard<std::mutex> hold(lock_);
        Decide(rack, slot, ModuleOfValue(rack, value), writes, todo);
    }
    // Covers both the unchanged slot and the closed editor.
    if (todo.count == 0)
        return;
    // Empty is written as the module count. Its own echo then finds the slot already empty and
    // queues nothing.
    const float empty = RackModules::Get(rack).EmptyValue();
    for (size_t i = 0; i < todo.count; ++i)
    {
        const Write& w = todo.items[i];
        if (w.kind == Write::kInput)
            writes->unplugInput(w.number);
        else if (w.kind == Write::kOutput)
            writes->unplugOutput(w.number);
        else
            writes->writeSlot(w.number, empty);
    }
    {
        std::lock_guard<std::mutex> hold(lock_);
        --writing_;
    }
    // Wakes setWrites, which waits for writing_ to reach zero.
    idle_.notify_all();
}

int RackModel::ModuleIn(int rack, int slot) const
{
    std::lock_guard<std::mutex> hold(lock_);
    // Slots past the rack's slotCount read as Empty.
    if (slot < 0 || slot >= RackModules::Get(rack).slotCount)
        return kEmpty;
    return slots_[size_t(rack)][size_t(slot)];
}

int RackModel::SlotOf(int rack, int module) const
{
    std::lock_guard<std::mutex> hold(lock_);
    if (module < 0 || module >= RackModules::Get(rack).ModuleCount())
        return -1;
    return placed_[size_t(rack)][size_t(module)];
}

// Entry m stands for module m, and the trailing Empty entry has index ModuleCount, so MenuValue
// gives EmptyValue for it.
std::vector<RackModel::MenuEntry> RackModel::Menu(int rack) const
{
    const RackModules::Rack& layout = RackModules::Get(rack);
    std::vector<MenuEntry> menu;
    std::lock_guard<std::mutex> hold(lock_);
    for (int m = 0; m < layout.ModuleCount(); ++m)
        menu.push_back({layout.modules[size_t(m)].name, placed_[size_t(rack)][size_t(m)] < 0});
    menu.push_back({RackModules::kEmptyName, true});
    return menu;
}
