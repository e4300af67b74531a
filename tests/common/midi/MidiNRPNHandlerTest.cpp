/*
 * Feeds MidiNRPNHandler pairs of controller number and value, then compares what its listener
 * received with the expected list. An NRPN is written "N<number>=<value>" and a bend range
 * "B<semitones>". Each case also checks what the last call returned.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "MidiNRPNHandler.h"

namespace
{
struct EcouteurNrpn : MidiNRPNListener
{
    std::vector<std::string> recu;
    void receivedNRPN(int number, int value) override
    {
        recu.push_back("N" + std::to_string(number) + "=" + std::to_string(value));
    }
    void receivedPitchBendRange(int semitones) override { recu.push_back("B" + std::to_string(semitones)); }
};

struct Cas
{
    const char* nom;
    std::vector<std::pair<int, int>> controles;
    std::vector<std::string> attendu;
    bool dernierPris = true; // what the last controller answered
};
} // namespace

TEST(MidiNRPNHandler, ParsesTheControllerSequences)
{
    // In the NRPN case, the two selectors 1 and 2 give number 1 x 128 + 2 = 130; in the RPN case,
    // a bend range of 120 is clamped to 96.
    const Cas cas[] = {
        {"RPN 0/0 sets the bend range, clamped to 96", {{101, 0}, {100, 0}, {6, 12}, {6, 120}}, {"B12", "B96"}},
        {"an NRPN value; its fine part is swallowed", {{99, 1}, {98, 2}, {6, 64}, {38, 5}}, {"N130=64"}},
        {"data entry before any selector", {{6, 10}}, {}},
        {"RPN 0/1 (fine tuning) is not taken up", {{101, 0}, {100, 1}, {6, 64}}, {}},
        {"the null NRPN", {{99, 127}, {98, 127}, {6, 10}}, {}},
        {"selecting an RPN clears the NRPN", {{99, 1}, {98, 2}, {101, 0}, {100, 0}, {6, 3}}, {"B3"}},
        {"selecting an NRPN clears the RPN", {{101, 0}, {100, 0}, {99, 0}, {98, 5}, {6, 7}, {6, 8}}, {"N5=7", "N5=8"}},
        {"other controllers are left to the caller", {{7, 100}}, {}, false},
    };
    for (const Cas& c : cas)
    {
        SCOPED_TRACE(c.nom);
        EcouteurNrpn e;
        MidiNRPNHandler h(&e);
        bool pris = false;
        // Only the answer to the last controller is kept.
        for (const auto& [controleur, valeur] : c.controles)
            pris = h.handleNRPNCtrlMessage(controleur, valeur);
        EXPECT_EQ(e.recu, c.attendu);
        EXPECT_EQ(pris, c.dernierPris);
    }
}

TEST(MidiNRPNHandler, ANullListenerIsHarmless)
{
    MidiNRPNHandler h(nullptr);
    // With no listener, every step of an RPN 0/0 sequence is still taken, and nothing is reported.
    EXPECT_TRUE(h.handleNRPNCtrlMessage(101, 0));
    EXPECT_TRUE(h.handleNRPNCtrlMessage(100, 0));
    EXPECT_TRUE(h.handleNRPNCtrlMessage(6, 12));
}
