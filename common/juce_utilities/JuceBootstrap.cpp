#include "JuceBootstrap.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include "CMapLookAndFeel.h"

namespace
{
juce::TooltipWindow* sTooltipWindow = nullptr;
CMapLookAndFeel* sLookAndFeel = nullptr;
} // namespace

juce::TooltipWindow* JuceBootstrap::TooltipWindow()
{
    return sTooltipWindow;
}

CMapLookAndFeel* JuceBootstrap::LookAndFeel()
{
    return sLookAndFeel;
}

void jucePostDeletePeerHandling()
{
    for (int slice = 0; slice < JuceBootstrap::kPeerSettleSlices; ++slice)
        juce::MessageManager::getInstance()->runDispatchLoopUntil(JuceBootstrap::kPeerSettleSliceMs);
}

void juceInit()
{
    juce::initialiseJuce_GUI();
    if (sTooltipWindow == nullptr)
        sTooltipWindow = new juce::TooltipWindow(nullptr, JuceBootstrap::kTooltipDelayMs);
    if (sLookAndFeel == nullptr)
        sLookAndFeel = new CMapLookAndFeel();
    juce::LookAndFeel::setDefaultLookAndFeel(sLookAndFeel);
}

void juceTerminate()
{
    if (sTooltipWindow != nullptr)
    {
        sTooltipWindow->removeFromDesktop();
        delete sTooltipWindow;
        sTooltipWindow = nullptr;
    }
    // A dialog still open when the last instance goes must not outlive the
    // GUI layer.
    const int windows = juce::TopLevelWindow::getNumTopLevelWindows();
    for (int i = 0; i < windows; ++i)
    {
        if (juce::TopLevelWindow* window = juce::TopLevelWindow::getTopLevelWindow(0))
        {
            window->removeFromDesktop();
            delete window;
            jucePostDeletePeerHandling();
        }
    }
    juce::LookAndFeel::setDefaultLookAndFeel(nullptr);
    delete sLookAndFeel;
    sLookAndFeel = nullptr;
    juce::shutdownJuce_GUI();
}
