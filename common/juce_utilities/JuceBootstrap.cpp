#include "JuceBootstrap.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include "CMapLookAndFeel.h"
#include "VeilleInfobulles.h"

namespace
{
// Everything here is made by juceInit and destroyed by juceTerminate only,
// never by the process's end: a host may quit with instances still open,
// and shutting JUCE down then would delete what they still use (the
// desktop, the timer thread, the message manager) under them. A process
// that ends with instances open leaves it all to the system.
juce::TooltipWindow* sTooltipWindow = nullptr;
// Keeps the tooltip window asleep while no dialog of ours shows.
VeilleInfobulles* sVeille = nullptr;
CMapLookAndFeel* sLookAndFeel = nullptr;
// JUCE counts its users: code of the same process that started the GUI
// layer itself (a host built on it, a test) keeps it up after our last
// instance, and ours keeps it up after theirs.
juce::ScopedJuceInitialiser_GUI* sCoucheGui = nullptr;
} // namespace

juce::TooltipWindow* JuceBootstrap::TooltipWindow()
{
    return sTooltipWindow;
}

bool JuceBootstrap::TooltipWindowAwake()
{
    return sVeille != nullptr && sVeille->estEveillee();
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
    if (sCoucheGui == nullptr)
        sCoucheGui = new juce::ScopedJuceInitialiser_GUI();
    if (sTooltipWindow == nullptr)
    {
        sTooltipWindow = new juce::TooltipWindow(nullptr, JuceBootstrap::kTooltipDelayMs);
        sVeille = new VeilleInfobulles(*sTooltipWindow);
    }
    if (sLookAndFeel == nullptr)
        sLookAndFeel = new CMapLookAndFeel();
    juce::LookAndFeel::setDefaultLookAndFeel(sLookAndFeel);
}

void juceTerminate()
{
    delete sVeille;
    sVeille = nullptr;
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
    delete sCoucheGui;
    sCoucheGui = nullptr;
}
