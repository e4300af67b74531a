/*
 * Maps the editor-only driver parameters to the oscillator parameters they set. A compile-time
 * table holds, for each row and bank, the parameter indices of that bank's three oscillators.
 * Callers use it to find a driver's row and bank and to send a first member's echo under its
 * driver. Bank and row are found by scanning each bank's range of consecutive driver indices.
 */
#include "ZelkDrivers.h"

#include "IndexParametres.h"

namespace
{
using Members = ZelkDrivers::Members;

// Row by row, the members for oscillators 1-3, 4-6 and 7-9.
using Table = std::array<std::array<Members, ZelkDrivers::kNbrBanks>, ZelkDrivers::kNbrRows>;
// Built at compile time: row r, bank b, member m is row r's parameter for oscillator 3b + m,
// counted from 0. So bank 1 holds oscillators 3 to 5, shown as 4 to 6.
constexpr Table ConstruitTable()
{
    Table t{};
    for (int row = 0; row < ZelkDrivers::kNbrRows; ++row)
        for (int bank = 0; bank < ZelkDrivers::kNbrBanks; ++bank)
            for (int m = 0; m < ZelkDrivers::kNbrMembers; ++m)
                t[row][bank][m] = IndexSelecteur::kMembrePilote(row, ZelkDrivers::kNbrMembers * bank + m);
    return t;
}
constexpr Table kTable = ConstruitTable();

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
    // Valid only for a driver: BankOf's -1 is used directly as an array index.
    return driver - kFirstDriver[BankOf(driver)];
}

const ZelkDrivers::Members& ZelkDrivers::MembersOf(int driver)
{
    return kTable[RowOf(driver)][BankOf(driver)];
}

bool ZelkDrivers::IsLearnedByMember(int driver)
{
    // Checks IsDriver first so that RowOf is never reached with a non-driver.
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
