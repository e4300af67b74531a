// The rates an instance plays at: up to the highest its effects' lines are
// reserved for; a host's rate above it is refused, plainly, with silence,
// and the next rate it plays at brings the sound back.
#include <gtest/gtest.h>

#include <vector>

#include "DspTestSupport.h"
#include "HoteVst.h"

namespace greffonfrequence
{
namespace
{
constexpr long kTampon = 256;
constexpr float kFrequenceMax = 384000.0f;

// A chord from the first preset, at the rate the host last set.
std::vector<float> Accord(HoteVst& h)
{
    std::vector<HoteVst::Evenement> notes;
    for (unsigned char touche : {48, 60, 67})
        notes.push_back({h.Position(), {0x90, touche, 110}});
    std::vector<float> g, d;
    h.Rend(notes, g, d, 16 * kTampon, kTampon);
    return g;
}
} // namespace

TEST(GreffonFrequence, ARateAboveTheHighestIsRefusedWithSilence)
{
    struct Cas
    {
        float frequence;
        bool joue;
    };
    const Cas cas[] = {{kFrequenceMax, true}, {2.0f * kFrequenceMax, false}, {48000.0f, true}};
    HoteVst h;
    ASSERT_TRUE(h.Charge(KORVANE2_SO)) << h.Erreur();
    h.Demarre(44100.0f, static_cast<int>(kTampon));
    for (const Cas& c : cas)
    {
        h.Dispatch(effSetSampleRate, 0, 0, nullptr, c.frequence);
        EXPECT_EQ(dsptest::Crete(Accord(h)) > 0.0, c.joue) << c.frequence;
    }
}

} // namespace greffonfrequence
