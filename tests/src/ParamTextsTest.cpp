/*
 * Tests the value texts of parameters: which indices have one, their wording for chosen values,
 * the texts of the editor-only drivers above 798, and that the host queries stay inside their
 * buffers. Through the fixture each test starts from KorvanerDefaut, then sets values with
 * setParameter or writes the record directly, and reads text through ParamToValue or the host
 * calls. Some texts depend on a second parameter, so each case sets that one right after the main
 * value.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "KorvanerZelk.h"
#include "ParamIndexMap.h"

namespace
{
// Indices whose value text is empty: every index outside these ranges
// (within 0..1028) has one.
bool SansTexte(int i)
{
    // Inclusive ranges of indices with no text; these include each oscillator's eleventh index
    // (63, 74, ..., 151) and most of 412..1028.
    static const int kVides[][2] = {
        {63, 63},   {74, 74},   {85, 85},   {96, 96},   {107, 107}, {118, 118}, {129, 129}, {140, 140},
        {151, 151}, {245, 248}, {346, 347}, {350, 359}, {368, 388}, {390, 390}, {400, 408}, {412, 468},
        {470, 475}, {477, 482}, {484, 489}, {491, 706}, {710, 757}, {762, 931}, {935, 939}, {945, 973},
        {977, 981}, {987, 1015}, {1019, 1023},
    };
    // Any index below 0 or above 1028 has no text.
    if (i < 0 || i > 1028)
        return true;
    for (const auto& v : kVides)
        if (i >= v[0] && i <= v[1])
            return true;
    return false;
}

class ParamTexts : public ::testing::Test
{
protected:
    // Starting every test from the default patch makes the values that a case does not set known.
    void SetUp() override { k.KorvanerDefaut(); }
    std::string Texte(int index) { return k.ParamToValue(index); }
    CKorvaner k;
};
} // namespace

TEST_F(ParamTexts, AnIndexHasATextExactlyWhenItIsListed)
{
    // Three uniform fillings of the record show that whether an index has a text does not depend
    // on its value.
    for (float x : {0.0f, 0.37f, 1.0f})
    {
        for (int s = 0; s < kNbrSlots; ++s)
            k.Programme().valeurs[s] = x;
        for (int i = -5; i <= 1100; ++i)
            EXPECT_EQ(Texte(i).empty(), SansTexte(i)) << "index " << i << " x " << x << " '" << Texte(i) << "'";
    }
}

struct CasTexte
{
    int index;
    float x;
    int autreIndex; // a second parameter the text reads, -1 for none
    // Value written to autreIndex when it is not -1.
    float autre;
    const char* texte;
};

TEST_F(ParamTexts, TextsInEngineUnitsOptionWordsAndKeptQuirks)
{
    const float presque07 = 0.7f; // the float nearest 0.7 lies just below it
    // The cases run in order on one instance, so a setting made by an earlier case stays in force
    // for later cases that do not set it again.
    const CasTexte cas[] = {
        {3, 1.0f, -1, 0, "Note Hold"},
        {3, 0.5f, -1, 0, "3120.00 ms"},
        {18, 1.0f, -1, 0, "70000.00 ms"}, // the auxiliary envelopes have no hold
        {0, 0.5f, -1, 0, "195.00 ms"},
        {7, 0.5f, -1, 0, "0.0000"},
        {7, 1.0f, -1, 0, "1.0000"},
        {7, 0.0f, -1, 0, "-1.0000"},
        {15, 0.5f, -1, 0, "0.0000 ms"},
        {6, 1.0f, -1, 0, "12.00 dB"},
        {174, 0.5f, -1, 0, "0.00"},
        {173, 0.5f, -1, 0, "0.00 dB"},
        {292, 0.5f, -1, 0, "0.50 "},
        {189, 0.5f, -1, 0, "-12.00 dB"}, // filter-bank volume on the VCA curve
        {409, 0.3f, 453, 0.0f, "Notch"},
        {409, 0.3f, 453, 0.3f, "Zelk Vcf"},
        {411, 0.0f, 461, 0.0f, "LowPass 12dB"},
        {411, 1.0f, 461, 0.0f, "Bell 12dB"},
        {224, 0.2f, 385, 0.9f, "Tempo/5"},
        {224, 0.2f, 385, 0.0f, "0.0050 Hz"},
        {224, 0.5f, 385, 0.0f, "0.3214 Hz"},
        {224, 0.5f, 385, 0.5f, "6.43 Hz"},
        {224, 0.0f, 385, 0.9f, "Tempo/8"},
        {224, 1.0f, 385, 0.9f, "Tempo*9"},
        {230, 0.5f, 386, 0.9f, "Tempo*2"},
        {273, 0.0f, 384, 0.0f, "Tempo*8"},
        {273, 0.2f, 384, 0.0f, "Tempo*5"},
        {273, 1.0f, 384, 0.0f, "Tempo/9"},
        {236, 0.2f, 388, 0.0f, "Tempo/5"},
        {236, 0.5f, 388, 1.0f, "6.43 Hz"},
        {360, presque07, -1, 0, "Step 6"},
        {360, 0.0f, -1, 0, "Stop"},
        {360, 0.45f, -1, 0, "Step 4"},
        {360, 0.95f, -1, 0, "Random"},
        {344, 0.0f, -1, 0, "1 semi-tone"},
        {344, 0.5f, -1, 0, "2 octaves"},
        {344, 1.0f, -1, 0, "4 octaves"},
        {344, 0.1f, -1, 0, "5 semi-tones"},
        {344, 2.0f, -1, 0, "4 octaves"}, // a value beyond 1 is stored as 1
        {161, 0.25f, -1, 0, "R:0.25  L:0.75"},
        {249, 0.0f, -1, 0, "-12 semi-tones"},
        {249, 0.5f, -1, 0, "0 semi-tones"},
        {249, 1.0f, -1, 0, "12 semi-tones"},
        {64, 0.0f, -1, 0, "-12 semi-tones"},
        {64, 1.0f, -1, 0, "+12 semi-tones"},
        {294, 0.5f, 758, 0.0f, "4.20 ms"},
        {294, 0.5f, 758, 1.0f, "42.00 ms"},
        {300, 0.5f, 761, 0.0f, "4.20 ms"},
        {310, 1.0f, 389, 0.1f, "1024.00 Hz"},
        {310, 0.75f, 389, 0.5f, "25.00 Hz"},
        {348, 0.5f, -1, 0, "Middle"},
        {349, 0.5f, -1, 0, "12-stages"},
        {389, 0.5f, -1, 0, "3"},
        {391, 0.1f, -1, 0, "Low: 10 octaves below"},
        {391, 0.5f, -1, 0, "Tuned"},
        {709, 1.0f, -1, 0, "series"},
        {758, 0.2f, -1, 0, "short"},
        {469, 0.1f, -1, 0, "0.5000"},
        {343, 1.0f, -1, 0, "1.0595"},
        {243, 0.75f, -1, 0, "0.50"},
        {241, 0.5f, -1, 0, "125.00 ms"},
        {284, 1.0f, -1, 0, "1.50 Hz"},
        {302, 0.5f, -1, 0, "64.29 Hz"},
        {-1, 0.5f, -1, 0, ""},
        {573, 0.5f, -1, 0, ""},
        {799, 0.5f, -1, 0, ""},
        {2000, 0.5f, -1, 0, ""},
    };
    for (const CasTexte& c : cas)
    {
        // The main value is set first and then the second parameter, and the text is read only
        // after both.
        k.setParameter(c.index, c.x);
        if (c.autreIndex >= 0)
            k.setParameter(c.autreIndex, c.autre);
        EXPECT_EQ(Texte(c.index), c.texte) << "index " << c.index << " x " << c.x;
    }
    for (float x : {0.0f, 0.3f, 1.0f})
    {
        k.setParameter(63, x);
        EXPECT_EQ(Texte(63), "") << x; // shown only through the group drivers
    }
}

// Editor-only drivers of three oscillators show their first oscillator; the
// octave count of driver 932 rounds odd steps differently from 974 and 1016.
TEST_F(ParamTexts, GroupDriversShowTheirFirstOscillator)
{
    // Check rows read whatever the setting rows above them left; the first -932 check, for
    // example, follows 63 = 0.46 and 498 = 0.
    const CasTexte cas[] = {
        {63, 0.46f, 498, 0.0f, nullptr}, {-932, 0, 0, 0, "-1 octaves + fifth"},
        {96, 0.46f, 507, 0.0f, nullptr}, {-974, 0, 0, 0, "+0 octaves + fifth"},
        {129, 0.46f, 516, 0.0f, nullptr}, {-1016, 0, 0, 0, "+0 octaves + fifth"},
        {63, 0.5f, 498, 0.7f, nullptr},  {-932, 0, 0, 0, "+0 semi-tones"},
        {-933, 0, 0, 0, "semi-tones"},
        {63, 1.0f, 498, 0.0f, nullptr},  {-932, 0, 0, 0, "+6 octaves"},
        {96, 0.0f, 507, 0.0f, nullptr},  {-974, 0, 0, 0, "-6 octaves"},
        {-975, 0, 0, 0, "octave-fifth"},
        {127, 0.5f, -1, 0, nullptr},     {-1018, 0, 0, 0, "0.25"},
        {131, 1.0f, -1, 0, nullptr},     {-1024, 0, 0, 0, "1.0000"},
        {137, 0.0f, -1, 0, nullptr},     {-1028, 0, 0, 0, "-1.0000"},
        {-930, 0, 0, 0, ""},             {-936, 0, 0, 0, ""},
    };
    // A negative index asks for the text of -index; otherwise the row sets values.
    for (const CasTexte& c : cas)
    {
        // -c.index turns the negative marker back into the driver's index.
        if (c.index < 0)
        {
            EXPECT_EQ(Texte(-c.index), c.texte) << -c.index;
            continue;
        }
        k.setParameter(c.index, c.x);
        if (c.autreIndex >= 0)
            k.setParameter(c.autreIndex, c.autre);
    }
}

// The delay runs on ParamToMilliSecDelaiSte, cut at the line's 3000 ms, and
// an oscillator in its low range takes the wide fine-tune curve: the texts
// show what is heard.
TEST_F(ParamTexts, DelayTimeAndLowRangeFineTuneShowTheValueTheEngineGets)
{
    // The second parameter picks the mode under test: 384 at 1 for the delay, and 391 or 399 for
    // the oscillator's range, where 1/6 and 0.2 both give 1.0595.
    const CasTexte cas[] = {
        {273, 0.5f, 384, 1.0f, "500.00 ms"},
        {274, 0.25f, 384, 1.0f, "250.00 ms"},
        {274, 0.8f, 384, 1.0f, "2000.00 ms"},
        {273, 0.9f, 384, 1.0f, "3000.00 ms"}, // 3500 ms asked, the line holds 3000
        {273, 1.0f, 384, 1.0f, "3000.00 ms"},
        {62, 1.0f, 391, 0.1f, "32.0000"},
        {62, 0.0f, 391, 0.1f, "0.0312"},
        {62, 1.0f, 391, 1.0f / 6.0f, "1.0595"}, // 1/6 as a float is above 1/6
        {62, 1.0f, 391, 0.2f, "1.0595"},
        {150, 0.75f, 399, 0.0f, "10.0000"},
        {150, 0.75f, 399, 0.5f, "1.0115"},
    };
    for (const CasTexte& c : cas)
    {
        k.setParameter(c.index, c.x);
        // Set unconditionally because every row here names a second parameter.
        k.setParameter(c.autreIndex, c.autre);
        EXPECT_EQ(Texte(c.index), c.texte) << "index " << c.index << " x " << c.x;
    }
}

// The host queries never write more than their stated size, whatever the
// index and whatever a damaged chunk put in the record.
TEST_F(ParamTexts, HostTextsStayWithinTheirBufferForAnyIndexAndValue)
{
    // A 32-byte guard filled with 0x7F after kTailleTexteHote exposes any write beyond the stated
    // size.
    constexpr size_t kGarde = 32;
    constexpr char kTemoin = '\x7F';
    // Huge, non-finite and negative values are written straight into every slot, going around
    // setParameter.
    const float valeurs[] = {0.5f,
                             1e30f,
                             -1e30f,
                             -std::numeric_limits<float>::max(),
                             std::numeric_limits<float>::quiet_NaN(),
                             -std::numeric_limits<float>::infinity(),
                             -1.0f};
    using Requete = void (CKorvaner::*)(int, char*);
    const Requete requetes[] = {&CKorvaner::getParameterName, &CKorvaner::getParameterLabel,
                                &CKorvaner::getParameterDisplay};
    for (float v : valeurs)
    {
        for (int s = 0; s < kNbrSlots; ++s)
            k.Programme().valeurs[s] = v;
        for (int i = -5; i <= 1100; ++i)
        {
            for (Requete q : requetes)
            {
                char tampon[CKorvaner::kTailleTexteHote + kGarde];
                std::memset(tampon, kTemoin, sizeof tampon);
                (k.*q)(i, tampon);
                // The terminator must fall inside the stated size, and each guard byte must still
                // hold the witness.
                ASSERT_LT(std::strlen(tampon), CKorvaner::kTailleTexteHote) << i << " " << v;
                for (size_t g = CKorvaner::kTailleTexteHote; g < sizeof tampon; ++g)
                    ASSERT_EQ(tampon[g], kTemoin) << "index " << i << " value " << v;
            }
            // The editor's texts of absurd values stay well inside their buffer.
            ASSERT_LT(std::strlen(k.ParamToValue(i)), CKorvaner::kTailleTexteParametre);
        }
    }
    char texte[CKorvaner::kTailleTexteHote];
    // Index 5000 still gets a label, " %".
    k.getParameterLabel(5000, texte);
    EXPECT_STREQ(texte, " %");
    k.setParameter(0, 0.5f);
    k.getParameterDisplay(0, texte);
    EXPECT_STREQ(texte, "0.5000");
    // Index 900 has no slot, so its display shows 0, while 573 shows its raw 12.
    k.getParameterDisplay(900, texte);
    EXPECT_STREQ(texte, "0.0000");
    k.setParameter(573, 12.0f);
    k.getParameterDisplay(573, texte);
    EXPECT_STREQ(texte, "12.0000");
}
