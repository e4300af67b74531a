/*
 * Keeps one glide entry per parameter a control map drives: load and insert create entries at
 * rest, setTargetValue starts a glide, and each processMapping call steps every active entry once
 * and hands its new value to the handler.
 */
#include "ControlMapSmoothingState.h"

#include <cmath>

#include "ControlMap.h"
#include "ControlMapHandler.h"
#include "ControlSmoothing.h"

bool ControlMapSmoothingState::Entry::processSmoothedValue()
{
    if (!active)
        return false;
    float next = ControlSmoothing::process(target, current);
    // Snapping ends the glide exactly on target: a step landing within 0.005, e.g. 0.997 toward
    // 1.0, sets current to 1.0, and this last step is still reported.
    if (std::fabs(next - target) < kSmoothingActiveEpsilon)
    {
        active = false;
        next = target;
    }
    current = next;
    return true;
}

void ControlMapSmoothingState::load(const ControlMap* map)
{
    // A null map leaves the existing entries as they were.
    if (map == nullptr)
        return;
    entries_.clear();
    map->forEachParameter([this](int parameter) { insert(parameter); });
}

void ControlMapSmoothingState::insert(int parameter)
{
    entries_.try_emplace(parameter);
}

void ControlMapSmoothingState::clear(int parameter)
{
    entries_.erase(parameter);
}

void ControlMapSmoothingState::setTargetValue(int parameter, float value)
{
    const auto item = entries_.find(parameter);
    if (item == entries_.end())
        return;
    item->second.target = value;
    item->second.active = true;
}

void ControlMapSmoothingState::processMapping(ControlMapHandler* handler)
{
    for (auto& [parameter, entry] : entries_)
        if (entry.processSmoothedValue() && handler != nullptr)
            handler->handleControl(parameter, entry.current);
}

const ControlMapSmoothingState::Entry* ControlMapSmoothingState::find(int parameter) const
{
    const auto item = entries_.find(parameter);
    return item != entries_.end() ? &item->second : nullptr;
}
