// The test requests as the maker's software sends them: operation in opt,
// an int or a float's bit pattern in value, a text or a buffer in ptr.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "MotifFlottant.h"
#include "TestAPIDispatcher.h"

namespace
{
// Overrides each hook with a fixed or recorded answer, so the test sees what the dispatcher passes
// in and what it makes of the result.
struct Temoin : TestAPIDispatcher
{
    float lu = 0.0f;
    float ecrit = 0.0f;
    std::string nomPreset;
    int charge = 0;
    // Returns the value the test stored in lu, so the read request can be checked bit for bit.
    float getTestParameter(const char*) override { return lu; }
    bool setTestParameter(const char*, float value) override
    {
        ecrit = value;
        return true;
    }
    // Adds 7, so request 1001001 answers 1001008.
    int getNextPresetID(int id) const override { return id + 7; }
    // Records the id. The dispatcher still answers 0, as checked at 888.
    int loadPreset(int id) override { return charge = id; }
    std::string getPresetName(int) override { return nomPreset; }
    // Doubles the value: 1.25 comes back as 2.5, returned as that float's bit pattern.
    float invokeFunction(const char*, float value) override { return 2.0f * value; }
};

} // namespace

TEST(TestAPIDispatcher, RequestsCarryFloatsAsBitPatternsAndNamesWithoutRoomForANul)
{
    Temoin t;
    t.lu = -1.5f;
    // Sign-extended: the low 32 bits are the float's pattern.
    const intptr_t lu = t.vendorSpecificTestAPI(TestAPIDispatcher::kOpLitParametre, 0, nullptr);
    EXPECT_EQ(static_cast<uint32_t>(lu), static_cast<uint32_t>(Motif(-1.5f)));
    EXPECT_LT(lu, 0);
    // The value written is -7.9, and the request returns it as an int with the fraction dropped:
    // -7.
    EXPECT_EQ(t.vendorSpecificTestAPI(TestAPIDispatcher::kOpEcritParametre, Motif(-7.9f), nullptr), -7);
    EXPECT_EQ(t.ecrit, -7.9f);
    EXPECT_EQ(t.vendorSpecificTestAPI(TestAPIDispatcher::kOpFonction, Motif(1.25f), nullptr), Motif(2.5f));
    EXPECT_EQ(t.vendorSpecificTestAPI(TestAPIDispatcher::kOpPresetSuivant, 1001001, nullptr), 1001008);
    EXPECT_EQ(t.vendorSpecificTestAPI(TestAPIDispatcher::kOpChargePreset, 2001001, nullptr), 0);
    EXPECT_EQ(t.charge, 2001001);
    // An unknown operation gives 0.
    EXPECT_EQ(t.vendorSpecificTestAPI(99, 1, nullptr), 0);

    char nom[40];
    for (const std::string& n : {std::string("Short"), std::string(31, 'a'), std::string(32, 'b'), std::string(40, 'c')})
    {
        t.nomPreset = n;
        // The '#' fill shows any byte written past the allowed length.
        std::memset(nom, '#', sizeof nom);
        EXPECT_EQ(t.vendorSpecificTestAPI(TestAPIDispatcher::kOpNomPreset, 1001001, nom), 0);
        // The buffer takes 32 bytes at most, terminating nul included. 31 characters fit with the
        // nul. 32 or 40 characters give the first 32 with no nul.
        const size_t copies = std::min<size_t>(n.size() + 1, 32);
        EXPECT_EQ(std::memcmp(nom, (n + '\0').data(), copies), 0) << n;
        EXPECT_EQ(nom[copies], '#') << "nothing written past " << copies;
    }
    // With no buffer, the name request still answers 0.
    EXPECT_EQ(t.vendorSpecificTestAPI(TestAPIDispatcher::kOpNomPreset, 1001001, nullptr), 0);
}
