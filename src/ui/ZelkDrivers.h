#pragma once
#include <array>

#include "IndexParametres.h"

// The editor-only driver indices of the three oscillator banks. Each driver
// stands for one parameter of each of the three oscillators of its bank and
// sets all three; a bank's first oscillator gives the driver its value on the
// way back. Written once here and shared by the instrument facade, the echo
// mapping of the GUI interface and the tests.
class ZelkDrivers
{
public:
    static constexpr int kNbrBanks = 3;
    static constexpr int kNbrRows = 15;
    static constexpr int kNbrMembers = 3;
    // First driver index of each bank: oscillators 1-3, 4-6, 7-9.
    static constexpr std::array<int, kNbrBanks> kFirstDriver = {
        IndexSelecteur::kPremierPilote(0), IndexSelecteur::kPremierPilote(1), IndexSelecteur::kPremierPilote(2)};
    // Rows whose members are connection parameters (an output number or a
    // negative value rather than a normalised one).
    static constexpr int kFirstConnectionRow = 5;
    static constexpr int kLastConnectionRow = 9;
    // Rows 0 to this one are echoed from their first member to the driver.
    static constexpr int kLastEchoedRow = 9;

    using Members = std::array<int, kNbrMembers>;

    // Whether the index is one of the 45 drivers.
    static bool IsDriver(int index);
    // The driver's three parameters in the order they are set; only for a
    // driver.
    static const Members& MembersOf(int driver);
    static int RowOf(int driver);
    // The index an echo of `index` is broadcast under: the driver for the
    // first member of rows 0 to 9, the index itself otherwise.
    static int EchoIndex(int index);
    // Rows whose three members are waited for one by one in MIDI learning
    // (the oscillators' own knobs).
    static bool IsLearnedByMember(int driver);

private:
    static int BankOf(int driver);
};
