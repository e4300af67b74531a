/*
 * Builds the MIDI learn window: an AMidiLearnPanel under a title strip, with a close button, in a
 * window sized from the panel. Each open overload constructs a window, places it beside a
 * component or at a point, asks a panel to show it, and returns it so the caller keeps ownership.
 * The panel and the button are held in unique_ptr members and handed to the base only as raw
 * pointers, so the destructor empties the base's list first. A click on the close button reaches
 * buttonPressed, which calls close; close hides the window from whichever panel shows it, then
 * closes the learn panel. paint draws the background bitmap and the title, then the children.
 */
#include "AMidiLearnWindow.h"

#include "AAssignableComponent.h"
#include "AButton.h"
#include "AMidiLearnPanel.h"
#include "BitmapManager.h"
#include "CBitmap.h"
#include "CDrawContext.h"
#include "InstrumentInterface.h"
#include "MidiLearnLook.h"

using namespace midilearn;

namespace
{
// The panel of the component's container, or null when the component has no container; callers
// must handle null.
APanel* PanelOf(AComponent& component)
{
    return component.getContainer() != nullptr ? component.getContainer()->getPanel() : nullptr;
}
} // namespace

AMidiLearnWindow::AMidiLearnWindow(InstrumentInterface* instrument, int parameter, int minParameter,
                                   int maxParameter)
    : AWindow(instrument->getGuiInterface(), instrument), instrument_(instrument),
      panel_(std::make_unique<AMidiLearnPanel>(instrument, parameter, minParameter, maxParameter)),
      background_(BitmapManager::getBitmap(kImageWindowBack)),
      closeStyle_(BitmapManager::getBitmap(kImageCloseButton), kCloseImageSize, kCloseImageSize, nullptr, nullptr)
{
    // The width is kept because the close button is placed from the right edge: it sits
    // kCloseButtonRightInset pixels in from that edge.
    const int width = panel_->getWidth() + kWindowExtraWidth;
    setBounds(0, 0, width, panel_->getHeight() + kWindowExtraHeight);
    panel_->setLocation(kPanelX, kPanelY);
    closeButton_ = std::make_unique<AButton>(&closeStyle_, instrument);
    closeButton_->setBounds(width - kCloseButtonRightInset, kCloseButtonY, kCloseButtonSize, kCloseButtonSize);
    // Registering the window as listener is what routes the close click to buttonPressed.
    closeButton_->setListener(this);
    // The base receives raw pointers; panel_ and closeButton_ still own the children.
    addComponent(panel_.get());
    addComponent(closeButton_.get());
}

AMidiLearnWindow::~AMidiLearnWindow()
{
    // Members are destroyed after this body runs, so emptying the base's list here means it holds
    // no pointers to panel_ or closeButton_ once they are gone.
    removeAllComponents();
}

std::unique_ptr<AMidiLearnWindow> AMidiLearnWindow::open(InstrumentInterface* instrument, AAssignableComponent* component,
                                         int parameter, int minParameter, int maxParameter)
{
    auto window = std::make_unique<AMidiLearnWindow>(instrument, parameter, minParameter, maxParameter);
    // The test uses absolute screen positions, but the placement uses coordinates within the
    // container. For example, with a component at x 300 and width 40 and a window 200 wide, the
    // window goes to x 100 (left of it) or x 340 (right of it).
    const int x = component->getAbsolutePosX(true) >= kOpenLeftFromX ? component->getX() - window->getWidth()
                                                                     : component->getX() + component->getWidth();
    const int y = component->getAbsolutePosY(true) >= kOpenAboveFromY ? component->getY() - window->getHeight()
                                                                      : component->getY() + component->getHeight();
    window->setLocation(x, y);
    // With no container the window is built but not shown, and it is still returned.
    if (APanel* panel = PanelOf(*component))
        panel->showWindow(window.get());
    // The click that opened the window does not also move the control.
    component->setMouseHandled(true);
    return window;
}

std::unique_ptr<AMidiLearnWindow> AMidiLearnWindow::open(InstrumentInterface* instrument, APanel* panel, VSTGUI::CPoint point,
                                         int parameter, int minParameter, int maxParameter)
{
    auto window = std::make_unique<AMidiLearnWindow>(instrument, parameter, minParameter, maxParameter);
    // The point's coordinates are truncated to whole pixels.
    window->setLocation(static_cast<int>(point.x), static_cast<int>(point.y));
    // With a null panel the window is returned unshown.
    if (panel != nullptr)
        panel->showWindow(window.get());
    return window;
}

void AMidiLearnWindow::close()
{
    // Only this window: a value popup shown since it was hidden stays.
    if (APanel* shownBy = PanelOf(*this))
        shownBy->hideWindow(this);
    // The learn panel is closed even when no panel was showing the window.
    panel_->close();
}

void AMidiLearnWindow::buttonPressed(AButton* button, int)
{
    // Any other button is ignored.
    if (button == closeButton_.get())
        close();
}

void AMidiLearnWindow::paint(VSTGUI::CDrawContext* ctx, int x, int y)
{
    // The drawing order puts the background first, then the title, then the children on top.
    const VSTGUI::CRect all = rectangleA(x, y);
    if (background_ != nullptr)
        background_->drawTransparent(ctx, all);
    ctx->setFontColor(VSTGUI::kWhiteCColor);
    ctx->setFont(VSTGUI::kNormalFontSmall);
    // The title box spans from the window's top to kPanelY, the strip above the panel, and is
    // kTitleWidth wide.
    ctx->drawString(kWindowTitle, VSTGUI::CRect(x, y, x + kTitleWidth, y + kPanelY), VSTGUI::kCenterText);
    APanel::paint(ctx, x, y);
}
