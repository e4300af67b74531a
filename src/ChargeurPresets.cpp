#include "ChargeurPresets.h"

#include <chrono>

ChargeurPresets::ChargeurPresets(std::function<void()> charge) : charge_(std::move(charge))
{
    fil_ = std::thread([this] { Boucle(); });
}

ChargeurPresets::~ChargeurPresets()
{
    arret_.store(true, std::memory_order_release);
    fil_.join();
}

void ChargeurPresets::Boucle()
{
    while (!arret_.load(std::memory_order_acquire))
    {
        if (demande_.load(std::memory_order_acquire))
        {
            // enCours_ goes up before the request goes down, so EnAttente
            // never reads false between the two.
            enCours_.store(true, std::memory_order_release);
            if (demande_.exchange(false, std::memory_order_acq_rel))
                charge_();
            enCours_.store(false, std::memory_order_release);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(kPeriodeMs));
    }
}
