// The editor's GUI interface: echoes mapped onto the editor-only indices,
// the look tables shared by every editor of the process, and the cable
// tension on its way to the cable panel.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ACablePanel.h"
#include "AParameterReceptor.h"
#include "BitmapManager.h"
#include "CableConnectionManager.h"
#include "FacadeSimple.h"
#include "ZelkGuiInterface.h"

namespace
{
using Journal = std::vector<std::string>;

class EcouteurParametres final : public AParameterReceptor
{
public:
    explicit EcouteurParametres(Journal& journal) : journal_(journal) {}
    void setParameter(int index, float value) override
    {
        // Keeps only the first three characters of std::to_string, so 0.5f ("0.500000") is logged
        // as "0.5" and 3.0f as "3.0"; the journal then compares as plain strings.
        journal_.push_back(std::to_string(index) + "=" + std::to_string(value).substr(0, 3));
    }
    void setHighlight(float) override {}

private:
    Journal& journal_;
};

// Parameters kept by the facade itself; reads of unknown ones answer 0.
class ValeursGui : public FacadeSimple
{
public:
    ValeursGui() : FacadeSimple(nullptr) {}
    // Tests write v directly to set the values read back, before calling gui.setParameter.
    std::map<int, float> v;
    void setParameter(int index, float value) override { v[index] = value; }
    float getParameter(int index) override { return v.count(index) ? v[index] : 0.0f; }
};

// j must be declared before e: members are built in declaration order, and e keeps a reference to
// j.
struct Echos : testing::Test
{
    Journal j;
    EcouteurParametres e{j};
    ValeursGui facade;
    ZelkGuiInterface gui;

    Echos() { gui.setInstrumentInterface(&facade); }
    // Every listed index gets the same listener e, so the journal shows, in order, every echo that
    // reached any followed index.
    void Suit(std::initializer_list<int> indices)
    {
        for (int i : indices)
            gui.addParameterListener(i, &e);
    }
};

// Images are cached while an editor is registered.
struct Images : testing::Test
{
    Images() { BitmapManager::regist(); }
    ~Images() override { BitmapManager::unregist(); }
};
} // namespace

TEST_F(Echos, AFirstOscillatorFeedsItsDriverAndTheOthersThemselves)
{
    // All ten indices are followed. So the expected journal also shows what is not echoed: 61 and
    // 641 never appear under their own index, only as 934 and 1019. 72 and 65 appear under their
    // own index.
    Suit({61, 934, 72, 65, 940, 496, 930, 641, 1019, 546});
    gui.setParameter(61, 0.5f);  // oscillator 1, row 4
    gui.setParameter(72, 0.5f);  // oscillator 2 of the same row
    gui.setParameter(65, 0.5f);  // oscillator 1, a row not echoed to its driver
    gui.setParameter(641, 3.0f); // oscillator 7, row 5 of the last bank
    EXPECT_EQ(j, (Journal{"934=0.5", "72=0.5", "65=0.5", "1019=3.0"}));
}

TEST_F(Echos, AnEffectMemberAlsoLightsItsSwitchWhileBothAreUp)
{
    Suit({352, 353, 990, 348, 346, 992});
    struct Cas
    {
        float premier, second;
        const char* interrupteur;
    };
    // In the three cases, the switch 990 reads 1.0 only when both 352 and 353 hold 1.0; a member
    // at 0.2 leaves it at 0.0.
    for (const Cas& c : {Cas{1.0f, 0.0f, "990=0.0"}, Cas{1.0f, 1.0f, "990=1.0"}, Cas{0.2f, 1.0f, "990=0.0"}})
    {
        j.clear();
        // Both values go into the facade first, because the switch's state is derived from the
        // pair as stored there, not only from the value passed to setParameter.
        facade.v[352] = c.premier;
        facade.v[353] = c.second;
        gui.setParameter(352, c.premier);
        EXPECT_EQ(j, (Journal{"352=" + std::to_string(c.premier).substr(0, 3), c.interrupteur}));
    }
    j.clear();
    // The chained assignment sets both 346 and 347 to 1.0. 347 is not followed, so its call shows
    // up only as its switch 992.
    facade.v[346] = facade.v[347] = 1.0f;
    gui.setParameter(347, 1.0f);
    gui.setParameter(348, 1.0f); // no switch of its own
    EXPECT_EQ(j, (Journal{"992=1.0", "348=1.0"}));
}

TEST_F(Images, EditorsShareTheLooksAndTheLastOneFreesThem)
{
    // Two editors are alive at once, so the pointer comparisons show that one table is shared, not
    // rebuilt per editor.
    auto premier = std::make_unique<ZelkGuiInterface>();
    auto second = std::make_unique<ZelkGuiInterface>();
    AKnobStyle* bouton = premier->getKnobStyle(3);
    EXPECT_EQ(second->getKnobStyle(3), bouton);
    EXPECT_EQ(second->GetKnobStyle(3), bouton) << "the base's getter reaches the same table";
    // Destroying one editor while another lives must keep the tables: the pointer stays the same.
    premier.reset();
    EXPECT_TRUE(ZelkGuiInterface::HasStyles());
    EXPECT_EQ(second->getKnobStyle(3), bouton);
    second.reset();
    EXPECT_FALSE(ZelkGuiInterface::HasStyles());

    ZelkGuiInterface troisieme;
    EXPECT_FALSE(ZelkGuiInterface::HasStyles()) << "made on demand only";
    AKnobStyle* k = troisieme.getKnobStyle(3);
    ASSERT_NE(k, nullptr);
    EXPECT_TRUE(ZelkGuiInterface::HasStyles());
    // Indices outside a table answer nullptr rather than a style.
    EXPECT_EQ(troisieme.getKnobStyle(10), nullptr);
    EXPECT_EQ(troisieme.getConnectorStyle(-1), nullptr);
}

TEST_F(Images, TheLooksCarryTheirAdjustments)
{
    ZelkGuiInterface gui;
    const AKnobStyle* crans = gui.getKnobStyle(3);
    EXPECT_TRUE(crans->stepped);
    EXPECT_FLOAT_EQ(crans->startAngle, 2.6179938f);
    EXPECT_FLOAT_EQ(crans->endAngle, 3.6651914f);
    EXPECT_EQ(crans->frames, 3);
    EXPECT_TRUE(gui.getKnobStyle(8)->stepOnClick);
    EXPECT_TRUE(gui.getKnobStyle(8)->circular);
    EXPECT_FALSE(gui.getKnobStyle(9)->circular);
    EXPECT_FALSE(gui.getKnobStyle(0)->stepped);
    EXPECT_EQ(gui.getKnobStyle(6)->width, 95);
    for (int i = 0; i < ZelkGuiInterface::kNbrKnobStyles; ++i)
        EXPECT_NE(gui.getKnobStyle(i)->bitmap, nullptr) << i;

    EXPECT_EQ(gui.getConnectorStyle(1)->ringFrames, 64);
    EXPECT_FALSE(gui.getConnectorStyle(1)->connectedFrame);
    EXPECT_TRUE(gui.getConnectorStyle(2)->connectedFrame);
    EXPECT_EQ(gui.getConnectorStyle(3)->ringFrames, 2);
    EXPECT_EQ(gui.getConnectorStyle(0)->width, 19);

    EXPECT_TRUE(gui.getSwitchStyle(2)->reversed);
    EXPECT_FALSE(gui.getSwitchStyle(5)->reversed);
    EXPECT_EQ(gui.getSwitchStyle(1)->positions, 2);
    EXPECT_EQ(gui.getSwitchStyle(0)->height, 24);
}

TEST(ZelkGuiInterface, TensionRunsFromTwoAndAHalfToTwentyAndBack)
{
    ValeursGui facade;
    ZelkGuiInterface gui;
    EXPECT_EQ(gui.getCableTension(), 0.0) << "no cable panel yet";
    gui.setCableTension(1.0); // nowhere to go: nothing happens
    CableConnectionManager manager(&facade, &gui);
    auto panneau = std::make_unique<ACablePanel>(&facade, &gui, &manager);
    gui.setCabledPanel(panneau.get());
    // The three pairs fit 2.5 + 17.5·c⁴: for 0.5, 0.5⁴ = 0.0625, times 17.5 gives 1.09375, plus
    // 2.5 gives 3.59375. The getter maps the tension back to the slider value within 1e-12.
    for (const auto& [curseur, tension] : {std::pair{1.0, 20.0}, std::pair{0.0, 2.5}, std::pair{0.5, 3.59375}})
    {
        gui.setCableTension(curseur);
        EXPECT_DOUBLE_EQ(panneau->getCableTension(), tension) << curseur;
        EXPECT_NEAR(gui.getCableTension(), curseur, 1e-12) << curseur;
    }
    // Setting the tension directly on the panel, below 2.5, makes the reading clamp to the
    // slider's lower end, 0.
    panneau->setCableTension(1.0); // below the slider's range
    EXPECT_EQ(gui.getCableTension(), 0.0);
    // panneau is destroyed before gui at scope end, so the panel is detached first and gui keeps
    // no pointer to a freed panel.
    gui.setCabledPanel(nullptr);
}
