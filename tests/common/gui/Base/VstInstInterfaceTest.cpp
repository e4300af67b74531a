#include <gtest/gtest.h>

#include <memory>
#include <thread>

#include <juce_gui_basics/juce_gui_basics.h>

#include "CMapLookAndFeel.h"
#include "JuceBootstrap.h"
#include "KorvanerZelk.h"

// The shared services start with the first live instance and stop with the
// last, once each, also when instances are built and closed on two threads
// at the same time.
TEST(VstInstInterface, FirstAndLastInstanceStartAndStopTheSharedServicesOnce)
{
    ASSERT_EQ(VstInstInterface::NbrInstances(), 0);
    const int demarrages = VstInstInterface::NbrDemarragesServices();
    const int arrets = VstInstInterface::NbrArretsServices();

    std::unique_ptr<CKorvaner> a, b;
    std::thread ta([&a] { a = std::make_unique<CKorvaner>(); });
    std::thread tb([&b] { b = std::make_unique<CKorvaner>(); });
    ta.join();
    tb.join();
    EXPECT_EQ(VstInstInterface::NbrInstances(), 2);
    EXPECT_EQ(VstInstInterface::NbrDemarragesServices(), demarrages + 1);

    a.reset();
    EXPECT_EQ(VstInstInterface::NbrArretsServices(), arrets) << "one instance still lives";
    std::thread tc([&b] { b.reset(); });
    tc.join();
    EXPECT_EQ(VstInstInterface::NbrInstances(), 0);
    EXPECT_EQ(VstInstInterface::NbrArretsServices(), arrets + 1);

    // A new first instance starts them again.
    CKorvaner c;
    EXPECT_EQ(VstInstInterface::NbrDemarragesServices(), demarrages + 2);
}

// Inside a host without JUCE of its own, the first instance starts the GUI
// toolkit: message manager, the dialog look as JUCE's default, one tooltip
// window. A second instance shares them; the last one takes them down.
TEST(VstInstInterface, TheFirstInstanceStartsTheGuiToolkitAndTheLastStopsIt)
{
    ASSERT_EQ(VstInstInterface::NbrInstances(), 0);
    ASSERT_EQ(JuceBootstrap::LookAndFeel(), nullptr);
    const bool jucePresent = juce::MessageManager::getInstanceWithoutCreating() != nullptr;
    auto a = std::make_unique<CKorvaner>();
    EXPECT_NE(juce::MessageManager::getInstanceWithoutCreating(), nullptr);
    CMapLookAndFeel* look = JuceBootstrap::LookAndFeel();
    juce::TooltipWindow* infobulles = JuceBootstrap::TooltipWindow();
    ASSERT_NE(look, nullptr);
    EXPECT_NE(infobulles, nullptr);
    EXPECT_EQ(&juce::LookAndFeel::getDefaultLookAndFeel(), static_cast<juce::LookAndFeel*>(look));

    auto b = std::make_unique<CKorvaner>();
    a.reset();
    EXPECT_EQ(JuceBootstrap::LookAndFeel(), look);
    EXPECT_EQ(JuceBootstrap::TooltipWindow(), infobulles);
    b.reset();
    EXPECT_EQ(JuceBootstrap::LookAndFeel(), nullptr);
    EXPECT_EQ(JuceBootstrap::TooltipWindow(), nullptr);
    if (!jucePresent)
        EXPECT_EQ(juce::MessageManager::getInstanceWithoutCreating(), nullptr);
}
