/*
 * Checks how GeometrieModule::DuRecord takes voice count, block length and guard from a module
 * record, and how BorneNbrVoies holds a voice count between 1 and kNbrVoiesMax.
 */
#include <gtest/gtest.h>

#include "GeometrieModule.h"

namespace
{
// The geometry fields every module record carries.
struct Record
{
    long nbrVoies = 0;
    long nbrEchSynthese = 0;
    long nbrEchGarde = 0;
};
}  // namespace

TEST(GeometrieModule, InitTakesTheRecordWithinRangeOrTheDefaults)
{
    struct Cas
    {
        const char* nom;
        bool avecRecord;
        bool codeNbrVoies;
        Record record;
        long voies, synthese, garde;
    };
    // Without a record or with another code, every field takes its default. Otherwise voices are
    // held to 1..32, a block length of zero or less falls back to kNbrEchSynthese, and the guard
    // is held between 0 and the block length, so 100 over a 16-sample block gives 16.
    const Cas cas[] = {
        {"engine geometry", true, true, {8, 44, 9}, 8, 44, 9},
        {"other code", true, false, {8, 64, 9}, 1, kNbrEchSynthese, kNbrEchGardeDefaut},
        {"no record", false, true, {}, 1, kNbrEchSynthese, kNbrEchGardeDefaut},
        {"no voice", true, true, {0, 44, 9}, 1, 44, 9},
        {"too many voices", true, true, {40, 44, 9}, 32, 44, 9},
        {"empty block", true, true, {4, 0, 9}, 4, kNbrEchSynthese, 9},
        {"negative block", true, true, {4, -5, 9}, 4, kNbrEchSynthese, 9},
        {"negative guard", true, true, {4, 44, -3}, 4, 44, 0},
        {"guard past the block", true, true, {4, 16, 100}, 4, 16, 16},
    };
    for (const Cas& c : cas)
    {
        const GeometrieModule g = GeometrieModule::DuRecord(c.avecRecord ? &c.record : nullptr, c.codeNbrVoies);
        EXPECT_EQ(g.nbrVoies, c.voies) << c.nom;
        EXPECT_EQ(g.nbrEchSynthese, c.synthese) << c.nom;
        EXPECT_EQ(g.nbrEchGarde, c.garde) << c.nom;
    }
}

TEST(GeometrieModule, VoiceCountCommandStaysWithinTheSlots)
{
    EXPECT_EQ(BorneNbrVoies(-4), 1);
    EXPECT_EQ(BorneNbrVoies(0), 1);
    EXPECT_EQ(BorneNbrVoies(7), 7);
    EXPECT_EQ(BorneNbrVoies(kNbrVoiesMax), kNbrVoiesMax);
    EXPECT_EQ(BorneNbrVoies(kNbrVoiesMax + 1), kNbrVoiesMax);
}
