// The test host's MIDI file reader: tick times through the tempo map to
// sample positions, and files whose times fall out of any render's reach.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "FichierMidi.h"

namespace
{
constexpr double kFrequence = 48000.0;
constexpr uint32_t kTempoLePlusLent = 0xFFFFFF; // microseconds per quarter note, the most three bytes hold
constexpr uint32_t kDeltaLePlusLong = 0x0FFFFFFF; // ticks, the most a variable-length quantity holds

void Ajoute(std::vector<unsigned char>& o, uint32_t v, int octets)
{
    for (int i = octets - 1; i >= 0; --i)
        o.push_back(static_cast<unsigned char>(v >> (8 * i)));
}

void AjouteVariable(std::vector<unsigned char>& o, uint32_t v)
{
    std::vector<unsigned char> groupes{static_cast<unsigned char>(v & 0x7F)};
    for (v >>= 7; v != 0; v >>= 7)
        groupes.insert(groupes.begin(), static_cast<unsigned char>(0x80 | (v & 0x7F)));
    o.insert(o.end(), groupes.begin(), groupes.end());
}

// A format-0 file: a tempo, then `notes` note-ons `delta` ticks apart
// (running status after the first), at `division` ticks per quarter note.
std::vector<unsigned char> Fichier(uint32_t division, uint32_t tempo, uint32_t delta, int notes)
{
    std::vector<unsigned char> piste{0x00, 0xFF, 0x51, 0x03};
    Ajoute(piste, tempo, 3);
    for (int n = 0; n < notes; ++n)
    {
        AjouteVariable(piste, delta);
        if (n == 0)
            piste.push_back(0x90);
        piste.insert(piste.end(), {60, 100});
    }
    piste.insert(piste.end(), {0x00, 0xFF, 0x2F, 0x00});
    std::vector<unsigned char> o{'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1};
    Ajoute(o, division, 2);
    o.insert(o.end(), {'M', 'T', 'r', 'k'});
    Ajoute(o, static_cast<uint32_t>(piste.size()), 4);
    o.insert(o.end(), piste.begin(), piste.end());
    return o;
}
} // namespace

TEST(FichierMidi, TicksBecomeSamplesThroughTheTempo)
{
    // 96 ticks per quarter note at 120 BPM: a quarter note every half second.
    std::vector<HoteVst::Evenement> evenements;
    std::string erreur;
    ASSERT_TRUE(FichierMidi::LitOctets(Fichier(96, 500000, 96, 3), kFrequence, evenements, erreur)) << erreur;
    ASSERT_EQ(evenements.size(), 3u);
    for (size_t n = 0; n < evenements.size(); ++n)
    {
        EXPECT_EQ(evenements[n].position, static_cast<long>((n + 1) * kFrequence / 2)) << n;
        EXPECT_EQ(evenements[n].octets[0], 0x90);
        EXPECT_EQ(evenements[n].octets[1], 60);
    }
}

TEST(FichierMidi, TimesBeyondAnyRenderAreRefused)
{
    // Each delta lasts about 4.5e9 s at the slowest tempo and one tick per
    // quarter note; fifty thousand of them pass the largest sample position.
    struct Cas
    {
        int notes;
        bool lu;
    };
    for (const Cas& c : {Cas{1, true}, Cas{50000, false}})
    {
        std::vector<HoteVst::Evenement> evenements;
        std::string erreur;
        EXPECT_EQ(FichierMidi::LitOctets(Fichier(1, kTempoLePlusLent, kDeltaLePlusLong, c.notes), kFrequence,
                                         evenements, erreur),
                  c.lu)
            << c.notes << " notes: " << erreur;
    }
    std::vector<HoteVst::Evenement> evenements;
    std::string erreur;
    EXPECT_FALSE(FichierMidi::LitOctets(Fichier(96, 500000, 96, 1), -kFrequence, evenements, erreur));
}
