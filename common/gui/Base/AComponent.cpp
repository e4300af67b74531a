/*
 * Gives every widget its default behaviour: geometry kept relative to the container, the frame and
 * the absolute position found by going up through the container's panel, and input handlers that
 * all decline by returning false. Painting is driven by the up-to-date flag: update paints only
 * while the flag is clear, and reports the rectangle it painted so the caller copies just that
 * area.
 */
#include "AComponent.h"

#include "AContainer.h"
#include "APanel.h"

AComponent::~AComponent()
{
    // The container is told first, so its list no longer holds this pointer once the widget's
    // memory goes.
    if (container_ != nullptr)
        container_->oublie(this);
}

void AComponent::setBounds(int x, int y, int width, int height)
{
    x_ = x;
    y_ = y;
    width_ = width;
    height_ = height;
}

void AComponent::setLocation(int x, int y)
{
    x_ = x;
    y_ = y;
}

bool AComponent::contains(int px, int py)
{
    // Half-open on the right and bottom: a widget at x 10 with width 5 holds px 10 to 14 but not
    // 15, so two widgets that touch never both claim a point.
    return x_ <= px && px < x_ + width_ && y_ <= py && py < y_ + height_;
}

AFrame* AComponent::getFrame()
{
    APanel* p = container_ != nullptr ? container_->getPanel() : nullptr;
    return p != nullptr ? p->getFrame() : nullptr;
}

int AComponent::getAbsolutePosX(bool toHost)
{
    APanel* p = container_ != nullptr ? container_->getPanel() : nullptr;
    // With no panel above, the result is 0 whatever x_ is; otherwise it is the panel's absolute X
    // plus this offset, so a panel at 100 and a widget at 12 give 112.
    return p != nullptr ? p->getAbsolutePosX(toHost) + x_ : 0;
}

int AComponent::getAbsolutePosY(bool toHost)
{
    APanel* p = container_ != nullptr ? container_->getPanel() : nullptr;
    return p != nullptr ? p->getAbsolutePosY(toHost) + y_ : 0;
}

void AComponent::paint(VSTGUI::CDrawContext* ctx, int x, int y, VSTGUI::CRect&)
{
    paint(ctx, x, y);
}

void AComponent::update(VSTGUI::CDrawContext* ctx, int x, int y, VSTGUI::CRect& changed)
{
    if (isUpToDate())
    {
        // An all -1 rectangle is empty, so the caller merges nothing for this widget.
        changed = VSTGUI::CRect(-1, -1, -1, -1);
        return;
    }
    // The flag is set before painting, so a repaint asked for from another thread while the paint
    // runs clears it again and is not lost.
    setUpToDate(true);
    paint(ctx, x, y);
    changed = rectangleA(x, y);
}

bool AComponent::isUpToDate()
{
    return upToDate_.load(std::memory_order_acquire);
}

bool AComponent::mouseMoved(int, int)
{
    return false;
}

bool AComponent::mouseDragged(int, int)
{
    return false;
}

bool AComponent::mousePressed(int, int, int)
{
    return false;
}

bool AComponent::mouseReleased(int, int)
{
    return false;
}

bool AComponent::onWheel(int, int, float)
{
    return false;
}

bool AComponent::onKeyDown(VstKeyCode&)
{
    return false;
}

bool AComponent::onKeyUp(VstKeyCode&)
{
    return false;
}

AComponent* AComponent::getComponentAt(int, int)
{
    return this;
}

void AComponent::currentPositionChanged(int, int)
{
}

void AComponent::setEnabled(bool enabled)
{
    if (enabled == enabled_)
        return;
    enabled_ = enabled;
    setUpToDate(false);
}

bool AComponent::controlModifierClicked(VSTGUI::CDrawContext*, VSTGUI::CControl*, long)
{
    return false;
}

void AComponent::setVisible(bool visible)
{
    if (visible == visible_)
        return;
    visible_ = visible;
    repaint();
}

VSTGUI::CRect AComponent::rectangleA(int x, int y) const
{
    return VSTGUI::CRect(x, y, static_cast<VSTGUI::CCoord>(x) + width_, static_cast<VSTGUI::CCoord>(y) + height_).normalize();
}
