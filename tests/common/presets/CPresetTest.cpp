/*
 * Tests the in-memory preset types: how CPreset parses name=value attribute text and keeps its
 * attributes, how CParam limits the length of its identifier and value, and what a copy of a
 * CPreset carries over. Objects are built directly and no files are involved.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CParam.h"
#include "CPreset.h"

// The text is split at the first '='. An empty name or value is accepted, while text without '='
// gives -1. A repeated name still returns 0 but keeps the first value, and names are compared
// case-sensitively, so "tempo" and "Tempo" are both kept.
TEST(CPreset, ConsiderAttributKeepsTheFirstDefinitionOfEachName)
{
    struct Case
    {
        std::vector<const char*> texts;
        std::vector<int> results;
        std::vector<std::pair<std::string, std::string>> attributes;
    };
    const Case cases[] = {
        {{"a=b=c"}, {0}, {{"a", "b=c"}}},
        {{"=x"}, {0}, {{"", "x"}}},
        {{"a="}, {0}, {{"a", ""}}},
        {{"abc", ""}, {-1, -1}, {}},
        {{"tempo=1", "tempo=2"}, {0, 0}, {{"tempo", "1"}}},
        {{"tempo=1", "Tempo=2"}, {0, 0}, {{"tempo", "1"}, {"Tempo", "2"}}},
    };
    for (const Case& c : cases)
    {
        CPreset preset;
        for (size_t i = 0; i < c.texts.size(); ++i)
            EXPECT_EQ(preset.ConsiderAttribut(c.texts[i]), c.results[i]) << c.texts[i];
        ASSERT_EQ(preset.GetNbAttributs(), int(c.attributes.size())) << c.texts[0];
        for (size_t i = 0; i < c.attributes.size(); ++i)
        {
            EXPECT_STREQ(preset.GetAttributAt(int(i))->GetAttr(), c.attributes[i].first.c_str());
            EXPECT_STREQ(preset.GetAttributAt(int(i))->GetValue(), c.attributes[i].second.c_str());
        }
    }
    CPreset preset;
    EXPECT_EQ(preset.ConsiderAttribut(nullptr), -1);
    // Unlike ConsiderAttribut, SetAttrValue replaces the value of a name that already exists.
    preset.SetAttrValue("k", "1");
    preset.SetAttrValue("k", "2");
    EXPECT_EQ(preset.GetNbAttributs(), 1);
    EXPECT_STREQ(preset.GetAttributAt(0)->GetValue(), "2");
    EXPECT_TRUE(preset.IsAttrExisting("k"));
    // The lookup is case-sensitive.
    EXPECT_FALSE(preset.IsAttrExisting("K"));
}

// kMaxLength characters (255) fit. One more in the constructor leaves both the identifier and the
// value empty, while a refused SetID returns -1 and keeps the old identifier.
TEST(CParam, TextsUpTo255CharactersAreTakenLongerOnesRefused)
{
    const std::string fits(CParam::kMaxLength, 'v');
    const std::string tooLong(CParam::kMaxLength + 1, 'v');
    CParam both("id", fits.c_str());
    EXPECT_STREQ(both.GetID(), "id");
    EXPECT_EQ(both.GetValue(), fits);
    CParam refused("id", tooLong.c_str());
    EXPECT_STREQ(refused.GetID(), "");
    EXPECT_STREQ(refused.GetValue(), "");
    EXPECT_EQ(both.SetID(tooLong.c_str()), -1);
    EXPECT_STREQ(both.GetID(), "id");
    EXPECT_EQ(both.SetID(nullptr), -1);
    EXPECT_EQ(both.SetValue("x"), 0);
    EXPECT_STREQ(both.GetValue(), "x");
}

TEST(CPreset, ACopyKeepsNameIndexParametersAndAttributesButNoPatchesOrOrigin)
{
    CPreset preset;
    // A new preset is named "Preset?", and out-of-range getters return null.
    EXPECT_STREQ(preset.GetName(), "Preset?");
    EXPECT_EQ(preset.GetParamAt(0), nullptr);
    EXPECT_EQ(preset.GetAttributAt(0), nullptr);
    preset.SetName("Lead");
    preset.index = 3;
    preset.originBank = 1;
    preset.AddParam(new CParam("Osc1", "0.5"));
    preset.ConsiderAttribut("tempo=120");
    preset.AddPatch(new CPatch());
    // The copy keeps the name, index, parameters and attributes, but originBank goes back to -1
    // and the patch is not copied.
    const CPreset copy(preset);
    EXPECT_STREQ(copy.GetName(), "Lead");
    EXPECT_EQ(copy.index, 3);
    EXPECT_EQ(copy.originBank, -1);
    EXPECT_EQ(copy.GetNbPatchs(), 0);
    ASSERT_EQ(copy.GetNbParams(), 1);
    // The parameters are separate objects holding equal values.
    EXPECT_NE(copy.GetParamAt(0), preset.GetParamAt(0));
    EXPECT_STREQ(copy.GetParamAt(0)->GetValue(), "0.5");
    EXPECT_STREQ(copy.GetAttributAt(0)->GetAttr(), "tempo");

    // RemoveParamAt hands the parameter to the caller, who deletes it here. An index past the end
    // gives null.
    std::unique_ptr<CParam> taken(preset.RemoveParamAt(0));
    EXPECT_STREQ(taken->GetID(), "Osc1");
    EXPECT_EQ(preset.GetNbParams(), 0);
    EXPECT_EQ(preset.RemoveParamAt(5), nullptr);
}
