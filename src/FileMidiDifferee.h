#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

// MIDI messages that arrive while a preset load holds the engine, kept in
// arrival order in a fixed ring (nothing allocated) and played, in that
// order, once the load is done. The audio thread alone fills and empties it.
//
// When the ring is full, a pitch bend, a pressure or a plain controller may
// overwrite the waiting value of the same bend, pressure or controller, but
// only across other such values: never across a note, sustain, an RPN/NRPN
// step, bank select, program change or a mode message, so nothing moves
// against them. Whatever still finds no room is lost, and counted.
class FileMidiDifferee
{
public:
    struct Message
    {
        uint8_t statut;
        uint8_t d1;
        uint8_t d2;
    };
    static constexpr size_t kCapacite = 1024;

    enum class Issue
    {
        Posee,     // queued
        Fusionnee, // took a waiting value's place
        Perdue     // no room
    };

    Issue Pose(const Message& m);
    bool Vide() const { return nbr_ == 0; }
    size_t Nombre() const { return nbr_; }
    // The oldest message; only when not empty.
    const Message& Premier() const { return messages_[debut_]; }
    void Retire();

    uint64_t Fusions() const { return fusions_; }
    uint64_t Pertes() const { return pertes_; }

    // Whether a message only sets a value a later one of the same target
    // replaces outright.
    static bool Remplacable(const Message& m);

private:
    static bool MemeCible(const Message& a, const Message& b);
    bool Fusionne(const Message& m);
    size_t Case(size_t rang) const { return (debut_ + rang) % kCapacite; }

    std::array<Message, kCapacite> messages_{};
    size_t debut_ = 0;
    size_t nbr_ = 0;
    uint64_t fusions_ = 0;
    uint64_t pertes_ = 0;
};
