/*
 * Builds the learn menu and learn button into a view container and turns their value changes into
 * calls on the ControlMapClient. The first three menu entries create, copy or remove a
 * configuration, and entries after the separator choose one by title. After each menu action the
 * menu is rebuilt from the client so the check mark follows the current map, and the button is
 * refreshed from the client's learn flag. The listener is asked to close the learn window when
 * learning is switched off here, before the name dialog, and on destroy.
 */
#include "LearnMenuSupport.h"

#include <cstring>
#include <stdexcept>

#include "BitmapManager.h"
#include "COnOffButton.h"
#include "COptionMenu.h"
#include "CViewContainer.h"
#include "ControlMapClient.h"
#include "LearnDialogProvider.h"
#include "LearnMenuSupportListener.h"

using namespace VSTGUI;

namespace
{
void SetTooltip(CView& view, const char* text)
{
    // The size counts the terminating null, so the stored attribute stays a C string.
    view.setAttribute(kCViewTooltipAttribute, static_cast<long>(std::strlen(text) + 1), text);
}

juce::String Question(const char* start, const juce::String& name)
{
    // E.g. kRemoveTitle and the name Bass give "Remove Bass?".
    return juce::String(start) + name + LearnMenuSupport::kQuestionEnd;
}

// Runs one call on the client; the library's refusals are shown, never
// thrown back into the host.
template <typename Call>
void Guarded(Call call)
{
    try
    {
        call();
    }
    catch (const std::runtime_error& refused)
    {
        // Only std::runtime_error is caught; any other exception still leaves this function.
        LearnDialogProvider::Current().showMessage(LearnMenuSupport::kErrorTitle,
                                                   juce::String::fromUTF8(refused.what()));
    }
}
} // namespace

void LearnMenuSupport::create(CRect& menuRect, CRect& buttonRect, CControlListener* controlListener,
                              CViewContainer* container, ControlMapClient& client)
{
    container_ = container;
    menu_ = new COptionMenu(menuRect, controlListener, kLearnMenuTag, BitmapManager::getBitmap(kMenuImage),
                            BitmapManager::getBitmap(kMenuImageClicked), kMenuStyle);
    SetTooltip(*menu_, kControlLearnMenuTooltip);
    menu_->setFont(kNormalFontSmall);
    menu_->setFontColor(kMenuTextColor);
    // createLearnMenu only appends, so the menu must start empty.
    menu_->removeAllEntry();
    createLearnMenu(client);
    container_->addView(menu_);

    button_ = new COnOffButton(buttonRect, controlListener, kLearnButtonTag,
                               BitmapManager::getBitmap(kLearnButtonImage), kLearnButtonStyle);
    SetTooltip(*button_, kControlLearnButtonTooltip);
    container_->addView(button_);
}

void LearnMenuSupport::process(CControl* control, ControlMapClient& client)
{
    if (control == nullptr)
        return;
    if (control->getTag() == kLearnMenuTag)
        processMenu(control, client);
    else if (control->getTag() == kLearnButtonTag)
        toggleLearnMode(client);
}

void LearnMenuSupport::toggleLearnMode(ControlMapClient& client)
{
    // The client's flag decides, not what the button shows.
    const bool wasOn = client.isLearnMode();
    client.setLearnMode(!wasOn);
    // Only leaving learn mode closes the learn window; switching it on leaves the window alone.
    if (wasOn)
        closeLearnWindow();
    updateLearnMenu(client);
    updateLearnMode(client);
}

void LearnMenuSupport::processMenu(CControl* control, ControlMapClient& client)
{
    const float value = control->getValue();
    // Negative values become -1, and index 3, the separator, matches no branch; both only rebuild
    // the menu. A value of 4.0 or more picks a configuration entry.
    const long index = value >= 0.0f ? static_cast<long>(value) : -1;
    if (index == kNewConfigEntry)
        newConfig(client);
    else if (index == kSaveConfigAsEntry)
        saveConfigAs(client);
    else if (index == kDeleteConfigEntry)
        deleteConfig(client);
    else if (index >= kFirstConfigEntry)
        chooseConfig(index, client);
    // The check mark follows the current configuration.
    updateLearnMenu(client);
}

void LearnMenuSupport::newConfig(ControlMapClient& client)
{
    juce::String name;
    // A cancelled name dialog ends the action with nothing changed.
    if (!learnSaveAs(name))
        return;
    // Creating over an existing configuration empties it: the user says so.
    if (client.getRepository().exists(name)
        && !LearnDialogProvider::Current().askOkCancel(Question(kReplaceTitle, name), Question(kReplaceMessage, name),
                                                       kYesButton, kNoButton))
        return;
    // Reached for a new name, or for an existing one the user agreed to empty.
    Guarded([&] { client.create(name); });
}

void LearnMenuSupport::saveConfigAs(ControlMapClient& client)
{
    juce::String name;
    if (learnSaveAs(name))
        Guarded([&] { client.duplicate(name); });
}

void LearnMenuSupport::deleteConfig(ControlMapClient& client)
{
    const int count = client.getConfigCount();
    ControlMap* current = client.getCurrentMap();
    // Two or more configurations: removal after confirmation. Exactly one: a message refuses.
    // Zero, or no current map with two or more: nothing happens.
    if (count >= 2 && current != nullptr)
    {
        const juce::String name = current->getName();
        if (LearnDialogProvider::Current().askOkCancel(Question(kRemoveTitle, name), Question(kRemoveMessage, name),
                                                       kYesButton, kNoButton))
            Guarded([&] { client.remove(); });
    }
    else if (count == 1)
        LearnDialogProvider::Current().showMessage(kLastConfigTitle, kLastConfigMessage);
}

void LearnMenuSupport::chooseConfig(long index, ControlMapClient& client)
{
    const CMenuItem* entry = menu_ != nullptr ? menu_->getEntry(index) : nullptr;
    // A missing entry or one that is not choosable does nothing, leaving learn mode untouched.
    if (entry == nullptr || !entry->isChoosable())
        return;
    // Learn mode goes off before the load and stays off even when the load is refused.
    client.setLearnMode(false);
    Guarded([&] { client.load(juce::String::fromUTF8(entry->getTitle().c_str())); });
    // Learning is off: the button and the learn window follow.
    closeLearnWindow();
    updateLearnMode(client);
}

void LearnMenuSupport::createLearnMenu(ControlMapClient& client)
{
    if (menu_ == nullptr)
        return;
    // No entry is marked as the chosen one; configuration check marks come from each item's flags.
    menu_->setCurrent(-1);
    menu_->addEntry(kControlNewConfigMenuEntry, kNewConfigEntry);
    menu_->addEntry(kControlSaveConfigAsMenuEntry, kSaveConfigAsEntry);
    menu_->addEntry(kControlDeleteCurrentConfigMenuEntry, kDeleteConfigEntry);
    menu_->addSeparator();
    // Configuration entries are appended after the separator, numbered on from the current count,
    // so their indexes are what processMenu reads back.
    long at = menu_->getNbEntries();
    for (const juce::String& name : client.getConfigNames())
    {
        ControlMap* map = client.getControlMap(name);
        // A name without a map is listed but never checked.
        const bool current = map != nullptr && client.isCurrent(*map);
        menu_->addEntry(name.toStdString().c_str(), at++, current ? CMenuItem::kChecked : CMenuItem::kNoFlags);
    }
    menu_->setDirty(true);
}

void LearnMenuSupport::updateLearnMenu(ControlMapClient& client)
{
    if (menu_ == nullptr)
        return;
    menu_->removeAllEntry();
    createLearnMenu(client);
}

void LearnMenuSupport::updateLearnMode(ControlMapClient& client)
{
    if (button_ == nullptr)
        return;
    button_->setValue(client.isLearnMode() ? 1.0f : 0.0f);
    button_->setDirty(true);
}

bool LearnMenuSupport::learnSaveAs(juce::String& name)
{
    // The learn window is closed before the modal dialog opens.
    closeLearnWindow();
    return LearnDialogProvider::Current().askText(kNameDialogTitle, kNameDialogMessage, kNameField,
                                                  kNameFieldInitial, kNameFieldLabel, kSaveButton, kCancelButton,
                                                  name);
}

void LearnMenuSupport::destroy()
{
    closeLearnWindow();
    // Views are removed only after create; the pointers are cleared either way, so a second
    // destroy only asks the listener again.
    if (menu_ != nullptr && container_ != nullptr)
    {
        container_->removeView(menu_);
        container_->removeView(button_);
    }
    container_ = nullptr;
    menu_ = nullptr;
    button_ = nullptr;
}

void LearnMenuSupport::closeLearnWindow()
{
    if (listener_ != nullptr)
        listener_->closeLearnWindow();
}
