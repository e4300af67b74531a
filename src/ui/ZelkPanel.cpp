/*
 * Builds the editor's root content panel. It creates the design, sequencer and keyboard pages,
 * places them at fixed bounds inside one tall widget area, and registers itself with the frame and
 * the GUI interface; the destructor undoes that registration. A page is only a scroll offset
 * looked up in kPageViews, and setPage applies it either now or, when deferred, at the next idle.
 * The reduced page instead shrinks the window to kReducedHeight and turns scrolling off, and
 * leaving it restores storedHeight_. Every height change goes through setSizeHeight, which resizes
 * the root frame, tells the facade the window size and saves the height as a preference.
 */
#include "ZelkPanel.h"

#include <algorithm>

#include "AFrame.h"
#include "BitmapManager.h"
#include "CBitmap.h"
#include "KorvanerZelkPrefs.h"
#include "PlacesPages.h"
#include "VstKeyCode.h"
#include "ZelkDesignPanel.h"
#include "ZelkGuiInterface.h"
#include "ZelkInterface.h"
#include "ZelkKeyboardPanel.h"
#include "ZelkSequencerPanel.h"
#include "jucePreferencesManagerImplementation.h"

namespace
{
// Bitmap id of the backdrop, fetched once in the constructor and drawn by paintBack.
constexpr int kBackground = 2003;

// Pairs a page number with the vertical scroll offset that setPage and pageOffset use for it.
// REDUCED_PAGE shares KEYBOARD_PAGE's offset.
struct PageView
{
    int page;
    int offset;
};
// Where each page scrolls the panel to.
constexpr PageView kPageViews[] = {{ZelkPanel::DESIGN_PAGE, 322},
                                   {ZelkPanel::SEQUENCER_PAGE, 0},
                                   {ZelkPanel::KEYBOARD_PAGE, 1013},
                                   {ZelkPanel::REDUCED_PAGE, 1013}};

using placesPages::Bounds;
using placesPages::kDesignBounds;
using placesPages::kKeyboardBounds;
using placesPages::kSequencerBounds;

// The first press the panel gives itself once built.
constexpr int kFirstPressX = 5;
constexpr int kFirstPressY = 5;

// A linear search of kPageViews that returns null for any number not in the table. pageOffset
// turns that null into 0, and ShowPage into no scroll change.
const PageView* ViewOf(int page)
{
    for (const PageView& v : kPageViews)
        if (v.page == page)
            return &v;
    return nullptr;
}

void PlacePage(AComponent* page, const Bounds& b)
{
    page->setBounds(b.x, b.y, b.width, b.height);
}
} // namespace

ZelkPanel::ZelkPanel(AFrame* frame, ZelkInterface* facade, ZelkGuiInterface* gui, CableConnectionManager* manager,
                     int height)
    : ACablePanel(facade, gui, manager), frame_(frame), facade_(facade), gui_(gui)
{
    setBounds(0, 0, kWidth, kHeight);
    pagePending_ = false;
    frame_->setContentPanel(this);
    gui->setPanel(this);
    gui->setContentPanel(this);
    background_ = BitmapManager::getBitmap(kBackground);
    storedHeight_ = height;

    // All three pages are placed, then added, and stay in the container for the panel's whole
    // life. Only the scroll offset decides which one the window shows.
    design_ = std::make_unique<ZelkDesignPanel>(facade);
    sequencer_ = std::make_unique<ZelkSequencerPanel>(facade);
    keyboard_ = std::make_unique<ZelkKeyboardPanel>(facade, gui);
    PlacePage(sequencer_.get(), kSequencerBounds);
    PlacePage(design_.get(), kDesignBounds);
    PlacePage(keyboard_.get(), kKeyboardBounds);
    addComponent(design_.get());
    addComponent(sequencer_.get());
    addComponent(keyboard_.get());

    frame_->enableScroll(true);
    currentPage_ = DESIGN_PAGE;
    gui->setCabledPanel(this);
    ACablePanel::mousePressed(kFirstPressX, kFirstPressY, 0);
}

int ZelkPanel::pageOffset(int page)
{
    const PageView* view = ViewOf(page);
    return view != nullptr ? view->offset : 0;
}

ZelkPanel::~ZelkPanel()
{
    // The pages leave the container, in the reverse of the adding order, before they are freed, so
    // the container never holds a freed page.
    removeComponent(keyboard_.get());
    removeComponent(sequencer_.get());
    removeComponent(design_.get());
    keyboard_.reset();
    sequencer_.reset();
    design_.reset();
    // The GUI interface may outlive the panel: it forgets it.
    if (gui_->getCabledPanel() == this)
        gui_->setCabledPanel(nullptr);
    if (gui_->getContentPanel() == this)
        gui_->setContentPanel(nullptr);
    if (gui_->getPanel() == this)
        gui_->setPanel(nullptr);
}

void ZelkPanel::setPage(int page, bool deferred)
{
    // A deferred request only records the page. A second request before idle replaces the first,
    // and idle replays it with deferred false so it is not stored again.
    if (deferred)
    {
        pendingPage_ = page;
        pagePending_ = true;
        return;
    }
    // Entering the reduced page shrinks the window only once. storedHeight_ is left untouched so
    // that ShowPage can grow the window back to it, and REDUCED_PAGE's entry is always in
    // kPageViews, so ViewOf cannot return null here.
    if (page == REDUCED_PAGE)
    {
        if (currentPage_ != REDUCED_PAGE)
            setSizeHeight(kReducedHeight);
        gui_->enableScroll(false);
        gui_->setScrollOffset(ViewOf(REDUCED_PAGE)->offset);
    }
    else
        ShowPage(page);
    // This is set after ShowPage, which reads the old value to know whether the window must grow
    // back. A page number missing from the table still becomes current.
    currentPage_ = page;
}

void ZelkPanel::ShowPage(int page)
{
    if (currentPage_ == REDUCED_PAGE)
        setSizeHeight(storedHeight_);
    if (const PageView* view = ViewOf(page))
    {
        gui_->enableScroll(true);
        gui_->setScrollOffset(view->offset);
    }
}

// For a height of 800, the frame becomes 1016 by 776 and the host is asked for 1016 by 800. The
// full height, not the frame's, is what gets saved.
void ZelkPanel::setSizeHeight(int height)
{
    // The root frame shows what the toolbar leaves of the window: the
    // content's last rows scroll into view.
    frame_->setSize(kWidth, height - kToolbarHeight);
    frame_->setHeight(height - kToolbarHeight);
    facade_->setFrameSize(kWidth, height);
    jucePreferencesManagerImplementation::instance().setPrefIntValue(KorvanerZelkPrefs::kKzrPrefWindowHeight,
                                                                     height);
}

void ZelkPanel::sizeUp()
{
    if (currentPage_ == REDUCED_PAGE)
        return;
    // For example, 1340 + 40 = 1380 is capped at the panel's own height, which is kHeight (1360)
    // from setBounds in the constructor.
    storedHeight_ = std::min(storedHeight_ + kSizeStep, getHeight());
    setSizeHeight(storedHeight_);
}

void ZelkPanel::sizeDown()
{
    if (currentPage_ == REDUCED_PAGE)
        return;
    // For example, 420 - 40 = 380 is raised to kMinHeight, 400.
    storedHeight_ = std::max(storedHeight_ - kSizeStep, kMinHeight);
    setSizeHeight(storedHeight_);
}

void ZelkPanel::idle()
{
    if (pagePending_)
    {
        // The flag is cleared before setPage runs, and the base idle runs afterwards whether or
        // not a page changed.
        pagePending_ = false;
        setPage(pendingPage_, false);
    }
    ACablePanel::idle();
}

bool ZelkPanel::onKeyDown(VstKeyCode& key)
{
    // Numpad 1 to 3 switch pages at once, not deferred, and plus and minus step the preset. Any
    // other key goes to the base, whose answer is returned.
    switch (key.virt)
    {
    case kVKeyNumpad1:
        setPage(DESIGN_PAGE);
        return true;
    case kVKeyNumpad2:
        setPage(SEQUENCER_PAGE);
        return true;
    case kVKeyNumpad3:
        setPage(KEYBOARD_PAGE);
        return true;
    case kVKeyAdd:
        facade_->incrementPreset();
        return true;
    case kVKeySubtract:
        facade_->decrementPreset();
        return true;
    default:
        return ACablePanel::onKeyDown(key);
    }
}

void ZelkPanel::paintBack(VSTGUI::CDrawContext* ctx, VSTGUI::CRect& area, const VSTGUI::CPoint& offset,
                          unsigned char alpha)
{
    // When the bitmap lookup gave null, nothing is drawn and the area keeps whatever was under it.
    if (background_ != nullptr)
        background_->drawAlphaBlend(ctx, area, offset, alpha);
}
