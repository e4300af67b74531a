#pragma once
#include <atomic>
#include <cstdint>

class CModZelk;

// What the editor polls of the engine, published by the audio thread at the
// end of each callback into atomics, so a poll on the editor's thread never
// reads a field the renderer is writing. Pulse and activity flags collect
// until a poll reads and clears them, as the engine's own flags do.
class LectureMoteur
{
public:
    static constexpr int kNbrSuiveurs = 4;
    static constexpr int kNbrVoies = 32;
    static constexpr int kNbrJacksSortie = 159;
    static constexpr int kNbrJacksEntree = 205;

    LectureMoteur();

    // Audio thread: reads the engine's read-back (clearing its flags).
    void Publie(CModZelk& moteur);

    // Any thread.
    long EntreeGauche() { return entreeGauche_.exchange(0, std::memory_order_relaxed); }
    long EntreeDroite() { return entreeDroite_.exchange(0, std::memory_order_relaxed); }
    long PulseLfo(long n) { return pulsesLfo_[n == 0 ? 0 : 1].exchange(0, std::memory_order_relaxed); }
    long Suiveur(long n) const;
    long PasSequenceur() const { return pasSequenceur_.load(std::memory_order_relaxed); }
    // Whether voice slot 0..31 holds its key down.
    long ToucheEnfoncee(long voie) const;
    // The input jack an output jack feeds, and the output jack feeding an
    // input jack; -1 when none (or for a jack that does not exist).
    long ConnexionSortie(long sortie) const;
    long ConnexionEntree(long entree) const;

private:
    std::atomic<long> entreeGauche_{0};
    std::atomic<long> entreeDroite_{0};
    std::atomic<long> pulsesLfo_[2] = {};
    std::atomic<long> suiveurs_[kNbrSuiveurs] = {};
    std::atomic<long> pasSequenceur_{0};
    std::atomic<uint32_t> touches_{0};
    std::atomic<int16_t> sorties_[kNbrJacksSortie];
    std::atomic<int16_t> entrees_[kNbrJacksEntree];

};
