#include "ZelkDrivers.h"

namespace
{
using Members = ZelkDrivers::Members;

// Row by row, the members for oscillators 1-3, 4-6 and 7-9.
constexpr Members kTable[ZelkDrivers::kNbrRows][ZelkDrivers::kNbrBanks] = {
    {{496, 499, 502}, {505, 508, 511}, {514, 517, 520}},
    {{497, 500, 503}, {506, 509, 512}, {515, 518, 521}},
    {{63, 74, 85}, {96, 107, 118}, {129, 140, 151}},
    {{498, 501, 504}, {507, 510, 513}, {516, 519, 522}},
    {{61, 72, 83}, {94, 105, 116}, {127, 138, 149}},
    {{593, 601, 609}, {617, 625, 633}, {641, 649, 657}},
    {{594, 602, 610}, {618, 626, 634}, {642, 650, 658}},
    {{588, 596, 604}, {612, 620, 628}, {636, 644, 652}},
    {{589, 597, 605}, {613, 621, 629}, {637, 645, 653}},
    {{590, 598, 606}, {614, 622, 630}, {638, 646, 654}},
    {{65, 76, 87}, {98, 109, 120}, {131, 142, 153}},
    {{66, 77, 88}, {99, 110, 121}, {132, 143, 154}},
    {{67, 78, 89}, {100, 111, 122}, {133, 144, 155}},
    {{70, 81, 92}, {103, 114, 125}, {136, 147, 158}},
    {{71, 82, 93}, {104, 115, 126}, {137, 148, 159}},
};

// Rows learnt member by member: the oscillators' own knobs.
constexpr bool kLearnedByMember[ZelkDrivers::kNbrRows] = {false, false, true,  false, true,  false, false, false,
                                                         false, false, true,  true,  true,  true,  true};
} // namespace

int ZelkDrivers::BankOf(int driver)
{
    for (int bank = 0; bank < kNbrBanks; ++bank)
        if (driver >= kFirstDriver[bank] && driver < kFirstDriver[bank] + kNbrRows)
            return bank;
    return -1;
}

bool ZelkDrivers::IsDriver(int index)
{
    return BankOf(index) >= 0;
}

int ZelkDrivers::RowOf(int driver)
{
    return driver - kFirstDriver[BankOf(driver)];
}

const ZelkDrivers::Members& ZelkDrivers::MembersOf(int driver)
{
    return kTable[RowOf(driver)][BankOf(driver)];
}

bool ZelkDrivers::IsLearnedByMember(int driver)
{
    return IsDriver(driver) && kLearnedByMember[RowOf(driver)];
}

int ZelkDrivers::EchoIndex(int index)
{
    for (int row = 0; row <= kLastEchoedRow; ++row)
        for (int bank = 0; bank < kNbrBanks; ++bank)
            if (kTable[row][bank][0] == index)
                return kFirstDriver[bank] + row;
    return index;
}
