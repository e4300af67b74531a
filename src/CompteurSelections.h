#pragma once
#include <atomic>
#include <chrono>
#include <functional>

// Counts the preset selections in progress on one plug-in instance. The
// first one pauses a moment once the audio callbacks have turned silent, so
// what was sounding ends on silence before the new preset replaces the
// engine's state; a selection that starts while another one runs (nested,
// or on another thread) goes on without pausing. The count never stays
// raised: a selection lowers it however it ends.
class CompteurSelections
{
public:
    static constexpr std::chrono::milliseconds kPause{10};
    using Pause = std::function<void(std::chrono::milliseconds)>;

    CompteurSelections();

    // Replaces the sleep (tests count the pauses instead of waiting).
    void RemplacePause(Pause pause) { pause_ = std::move(pause); }
    int Valeur() const { return compteur_.load(std::memory_order_acquire); }

    // One selection: raises the count on construction, lowers it when it goes.
    class Portee
    {
    public:
        explicit Portee(CompteurSelections& c);
        ~Portee();
        Portee(const Portee&) = delete;
        Portee& operator=(const Portee&) = delete;
        // Pauses when no other selection was running as this one started.
        void PauseSiPremiere();

    private:
        CompteurSelections& c_;
        bool premiere_;
    };

private:
    std::atomic<int> compteur_{0};
    Pause pause_;
};
