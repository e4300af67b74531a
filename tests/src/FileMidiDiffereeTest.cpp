// The ring that holds MIDI while a preset loads: order kept, nothing
// allocated, and when full only a waiting value of the same target taken
// over, never across a note, sustain or a message that is part of a sequence.
#include <gtest/gtest.h>

#include <vector>

#include "AllocationCounter.h"
#include "FileMidiDifferee.h"

namespace
{
using Message = FileMidiDifferee::Message;
using Issue = FileMidiDifferee::Issue;

// Drains the ring in extraction order with Premier then Retire, leaving it empty.
std::vector<Message> Vide(FileMidiDifferee& f)
{
    std::vector<Message> sortis;
    while (!f.Vide())
    {
        sortis.push_back(f.Premier());
        f.Retire();
    }
    return sortis;
}

bool Egal(const Message& a, const Message& b)
{
    // Messages are compared on their status and two data bytes only.
    return a.statut == b.statut && a.d1 == b.d1 && a.d2 == b.d2;
}

// Volume values fill the ring but for its last two places.
constexpr Message kRemplissage{0xB0, 7, 1};
} // namespace

TEST(FileMidiDifferee, KeepsArrivalOrderThroughWrapAroundWithoutAllocating)
{
    FileMidiDifferee f;
    // The counter starts after the ring is built, so only Pose and Retire are counted.
    dsptest::CompteurAllocations compteur;
    // Half a ring in and out first, so the rest wraps around the end.
    for (size_t i = 0; i < FileMidiDifferee::kCapacite / 2; ++i)
        ASSERT_EQ(f.Pose({0x90, static_cast<uint8_t>(i % 128), 1}), Issue::Posee);
    // Removing half the ring leaves the read position in the middle, so the full load that follows
    // wraps. With a capacity of 8, for example, it fills places 4 to 7 and then 0 to 3.
    for (size_t i = 0; i < FileMidiDifferee::kCapacite / 2; ++i)
        f.Retire();
    // All kCapacite messages are accepted, so the ring holds its full capacity with no place kept
    // in reserve.
    for (size_t i = 0; i < FileMidiDifferee::kCapacite; ++i)
        ASSERT_EQ(f.Pose({static_cast<uint8_t>(i % 2 ? 0x80 : 0x90), static_cast<uint8_t>(i % 128), 2}), Issue::Posee);
    EXPECT_EQ(compteur.Compte(), 0u);
    const std::vector<Message> sortis = Vide(f);
    ASSERT_EQ(sortis.size(), FileMidiDifferee::kCapacite);
    for (size_t i = 0; i < sortis.size(); ++i)
        ASSERT_TRUE(Egal(sortis[i], {static_cast<uint8_t>(i % 2 ? 0x80 : 0x90), static_cast<uint8_t>(i % 128), 2})) << i;
    // Merging and loss only happen when the ring is full, and here it never overflows.
    EXPECT_EQ(f.Fusions() + f.Pertes(), 0u);
}

TEST(FileMidiDifferee, AFullRingTakesOverOnlyAValueNothingOrderedStandsAfter)
{
    struct Cas
    {
        const char* nom;
        Message avantDernier;
        Message dernier;
        Message nouveau;
        Issue issue;
        // A place of 1 is the second-to-last message, so a merge keeps the older message's
        // position but takes the new bytes.
        int place; // where the new message ends up, counted from the end: 0 last, -1 nowhere
    };
    const Cas cas[] = {
        {"bend across another controller", {0xE0, 0, 64}, {0xB0, 10, 5}, {0xE0, 0, 70}, Issue::Fusionnee, 1},
        {"bend across a note", {0xE0, 0, 64}, {0x90, 60, 100}, {0xE0, 0, 70}, Issue::Perdue, -1},
        {"bend across sustain", {0xE0, 0, 64}, {0xB0, 64, 127}, {0xE0, 0, 70}, Issue::Perdue, -1},
        {"bend across an RPN number", {0xE0, 0, 64}, {0xB0, 101, 0}, {0xE0, 0, 70}, Issue::Perdue, -1},
        {"bend across a program change", {0xE0, 0, 64}, {0xC0, 3, 0}, {0xE0, 0, 70}, Issue::Perdue, -1},
        {"bend of another channel", {0xE0, 0, 64}, {0xB0, 10, 5}, {0xE1, 0, 70}, Issue::Perdue, -1},
        {"bank select is never merged", {0xB0, 0, 1}, {0xB0, 0, 2}, {0xB0, 0, 3}, Issue::Perdue, -1},
        {"data entry is never merged", {0xB0, 6, 1}, {0xB0, 6, 2}, {0xB0, 6, 3}, Issue::Perdue, -1},
        {"program change is never merged", {0xC0, 1, 0}, {0xC0, 2, 0}, {0xC0, 3, 0}, Issue::Perdue, -1},
        {"a note is never merged", {0x90, 60, 1}, {0x90, 60, 2}, {0x90, 60, 3}, Issue::Perdue, -1},
        {"key pressure of the same key", {0xA0, 60, 1}, {0xD0, 9, 0}, {0xA0, 60, 3}, Issue::Fusionnee, 1},
        {"key pressure of another key", {0xA0, 60, 1}, {0xD0, 9, 0}, {0xA0, 61, 3}, Issue::Perdue, -1},
        {"channel pressure", {0xD0, 9, 0}, {0xA0, 60, 1}, {0xD0, 20, 0}, Issue::Fusionnee, 1},
        {"the newest of many volumes", {0xB0, 10, 5}, {0xE0, 0, 64}, {0xB0, 7, 9}, Issue::Fusionnee, 2},
    };
    for (const Cas& c : cas)
    {
        SCOPED_TRACE(c.nom);
        FileMidiDifferee f;
        // After the fillers and the two messages below, the ring is exactly full, so the third
        // Pose must merge or drop.
        while (f.Nombre() < FileMidiDifferee::kCapacite - 2)
            f.Pose(kRemplissage);
        f.Pose(c.avantDernier);
        f.Pose(c.dernier);
        EXPECT_EQ(f.Pose(c.nouveau), c.issue);
        // Exactly one counter moves, matching the issue Pose returned.
        EXPECT_EQ(f.Fusions(), c.issue == Issue::Fusionnee ? 1u : 0u);
        EXPECT_EQ(f.Pertes(), c.issue == Issue::Perdue ? 1u : 0u);
        std::vector<Message> attendus(FileMidiDifferee::kCapacite - 2, kRemplissage);
        attendus.push_back(c.avantDernier);
        attendus.push_back(c.dernier);
        if (c.place >= 0)
            attendus[attendus.size() - 1 - static_cast<size_t>(c.place)] = c.nouveau;
        const std::vector<Message> sortis = Vide(f);
        ASSERT_EQ(sortis.size(), attendus.size());
        for (size_t i = 0; i < sortis.size(); ++i)
            ASSERT_TRUE(Egal(sortis[i], attendus[i])) << "place " << i;
    }
}
