#pragma once
#include <memory>
#include <utility>
#include <vector>

class AComponent;
class AContainer;
class ACableInput;
class ACableOutput;
class CableConnectionManager;

// Everything a page creates: its controls, looks and option lists. The
// page's container and the connection manager only point at them, so a
// page gives them back in order: out of the container, jacks out of the
// manager, then freed, last made first.
class PageParts
{
public:
    PageParts() = default;
    PageParts(const PageParts&) = delete;
    PageParts& operator=(const PageParts&) = delete;
    ~PageParts() = default;

    // A control, kept until Release.
    template <typename T, typename... Args>
    T* Make(Args&&... args)
    {
        auto made = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = made.get();
        components_.push_back(std::move(made));
        return raw;
    }
    // A look, list or array the controls point at, freed after them.
    template <typename T, typename... Args>
    T* Keep(Args&&... args)
    {
        auto kept = std::make_shared<T>(std::forward<Args>(args)...);
        T* raw = kept.get();
        records_.push_back(std::move(kept));
        return raw;
    }
    // A jack registered with the manager, to be taken back at release.
    void Registered(ACableInput* jack) { inputs_.push_back(jack); }
    void Registered(ACableOutput* jack) { outputs_.push_back(jack); }

    // Takes every control out of `container`, every registered jack out of
    // `manager` (may be null), then frees controls and records.
    void Release(AContainer& container, CableConnectionManager* manager);

private:
    std::vector<std::unique_ptr<AComponent>> components_;
    std::vector<std::shared_ptr<void>> records_;
    std::vector<ACableInput*> inputs_;
    std::vector<ACableOutput*> outputs_;
};
