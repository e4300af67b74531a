// Echoes written straight into 200 widgets from another thread while the
// GUI thread idles the frame control and draws: widgets only store the
// value and mark themselves, and the GUI thread paints. Run under
// ThreadSanitizer by tools/stress.sh. Bounded by work: each side goes on
// until both have done their counts.
#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <memory>
#include <thread>
#include <vector>

#include "AFrame.h"
#include "APanel.h"
#include "AParameterReceptor.h"
#include "CDrawContext.h"
#include "CFrame.h"
#include "ToursCroises.h"

// Every stress test names its threads' sides and round counts alike: each keeps
// them in a namespace of its own.
namespace stresswidgetsechos
{
namespace
{
// The sides, and the rounds each does at least: an echo round
// sets every widget once.
enum Cote : std::size_t
{
    kEchos,
    kDessins
};
constexpr int kNbrEchos = 2000;
constexpr int kNbrIdles = 160;
constexpr int kNbrWidgets = 200;

class Jauge : public AComponent, public AParameterReceptor
{
public:
    void setParameter(int, float value) override
    {
        valeur_.store(value, std::memory_order_relaxed);
        repaint();
    }
    void setHighlight(float) override { repaint(); }
    void paint(VSTGUI::CDrawContext* ctx, int x, int y) override
    {
        const auto v = static_cast<std::uint8_t>(valeur_.load(std::memory_order_relaxed) * 255.0f);
        ctx->setFillColor(VSTGUI::CColor{v, v, v, 255});
        ctx->drawRect(rectangleA(x, y), VSTGUI::kDrawFilled);
    }

private:
    std::atomic<float> valeur_{0.0f};
};
} // namespace

TEST(WidgetsEchos, EchoesFromAnotherThreadWhileTheGuiIdlesAndDraws)
{
    VSTGUI::CFrame cadre(VSTGUI::CRect(0, 0, 400, 200));
    VSTGUI::CRect r(0, 0, 400, 200);
    VSTGUI::CPoint decalage;
    auto* af = new AFrame(r, nullptr, 0, nullptr, decalage, &cadre, nullptr, nullptr);
    cadre.addView(af);
    auto* panneau = new APanel;
    panneau->setBounds(0, 0, 400, 200);
    std::vector<std::unique_ptr<Jauge>> jauges;
    for (int i = 0; i < kNbrWidgets; ++i)
    {
        jauges.push_back(std::make_unique<Jauge>());
        jauges.back()->setBounds((i % 20) * 20, (i / 20) * 20, 18, 18);
        panneau->addComponent(jauges.back().get());
    }
    af->setContentPanel(panneau);

    ToursCroises tours{kNbrEchos, kNbrIdles};
    std::thread echos([&] {
        for (int tour = 0; tours.Encore(kEchos); ++tour)
            for (int i = 0; i < kNbrWidgets; ++i)
                jauges[static_cast<size_t>(i)]->setParameter(i, static_cast<float>((tour + i) % 10) / 10.0f);
    });
    int dessins = 0;
    while (tours.Encore(kDessins))
    {
        af->idle(0, 0);
        if (af->isDirty())
        {
            cadre.dessine(false);
            ++dessins;
        }
    }
    echos.join();
    EXPECT_GT(dessins, 0);
    for (auto& j : jauges)
        panneau->removeComponent(j.get());
}
}  // namespace stresswidgetsechos
