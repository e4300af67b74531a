#pragma once
// An instance played by a thread of its own as a host's audio thread plays
// it: small buffers with a short pause between them, until stopped. Its
// rounds count in the test's ToursCroises, on the side given.
#include <atomic>
#include <chrono>
#include <cstddef>
#include <thread>
#include <vector>

#include "KorvanerZelk.h"
#include "ToursCroises.h"

class AudioEnBoucle
{
public:
    AudioEnBoucle(CKorvaner& k, ToursCroises& tours, std::size_t cote)
        : fil_([this, &k, &tours, cote] { Joue(k, tours, cote); })
    {
    }
    ~AudioEnBoucle() { Arrete(); }
    AudioEnBoucle(const AudioEnBoucle&) = delete;
    AudioEnBoucle& operator=(const AudioEnBoucle&) = delete;

    // Returns once n more buffers have been played: what the host set
    // before has reached the engine after one.
    void AttendRappels(long n) const
    {
        const long cible = rappels_.load(std::memory_order_acquire) + n;
        while (rappels_.load(std::memory_order_acquire) < cible)
            std::this_thread::yield();
    }

    // The host's last settings reach the engine at the next buffer; the
    // loader then commits the memory they wait for (while `enAttente()`
    // holds), and the buffer after that plays them.
    template <typename EnAttente>
    void AttendEngagement(EnAttente enAttente) const
    {
        AttendRappels(kRappelsAvantEtApres);
        while (enAttente())
            std::this_thread::yield();
        AttendRappels(kRappelsAvantEtApres);
    }

    void Arrete()
    {
        fin_.store(true, std::memory_order_release);
        if (fil_.joinable())
            fil_.join();
    }

private:
    static constexpr int kTampon = 128;
    static constexpr auto kPas = std::chrono::microseconds(300);
    static constexpr long kRappelsAvantEtApres = 2;

    void Joue(CKorvaner& k, ToursCroises& tours, std::size_t cote)
    {
        std::vector<float> g(kTampon), d(kTampon);
        float* sorties[2] = {g.data(), d.data()};
        while (!fin_.load(std::memory_order_acquire))
        {
            tours.Compte(cote);
            k.processReplacing(nullptr, sorties, kTampon);
            rappels_.fetch_add(1, std::memory_order_release);
            std::this_thread::sleep_for(kPas);
        }
    }

    std::atomic<bool> fin_{false};
    std::atomic<long> rappels_{0};
    std::thread fil_;  // last: it starts once the rest is built
};
