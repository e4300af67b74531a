/*
 * The registry of every cable jack, indexed by parameter number and by category for each kind
 * (audio, trigger, sync). An input is connected when its parameter holds an output's number; a
 * negative value means no connection. idle turns the audio connections into cables in a
 * CableSetView, at most once per kBuildPeriod, and adds the cable being dragged. startCable,
 * dragCable and endCable run a drag: they light the jacks it can reach and set the parameter on
 * release. The connection menus are built lazily, kept between uses and rebuilt after
 * registrations change; valueChanged acts on the choices. Every change goes through instrument
 * parameters, and the cables follow at the next build.
 */
#include "CableConnectionManager.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <cstdio>

#include "ACableInput.h"
#include "ACableOutput.h"
#include "ACablePanel.h"
#include "AFrame.h"
#include "AOptionMenu.h"
#include "APanel.h"
#include "Cable.h"
#include "CableSetView.h"
#include "GuiInterface.h"
#include "InstrumentInterface.h"

using VSTGUI::COptionMenu;
using VSTGUI::CRect;

namespace
{
constexpr const char* kConnect = "Connect";
constexpr const char* kRemove = "Remove connection";
constexpr const char* kBypass = "Bypass default connection";
constexpr const char* kNotConnected = "[ Not Connected ]";
constexpr const char* kSyncList = "Sync";
// Entries every input menu keeps when rebuilt ("Connect"), and the output
// menu ("Connect", "-", "Remove connection", "-").
constexpr long kInputMenuHead = 1;

// For example, "Connected to [ Osc - Out ]".
std::string LigneConnexion(const std::string& quoi)
{
    return "Connected to [ " + quoi + " ]";
}

int NumeroSortie(float value)
{
    // Parameter values hold whole output numbers: 3.0 gives output 3 and -1.0 gives -1.
    return static_cast<int>(std::trunc(value));
}
} // namespace

CableConnectionManager::CableConnectionManager(InstrumentInterface* instrument, GuiInterface* gui)
    : instrumentInterface_(instrument), guiInterface_(gui)
{
}

CableConnectionManager::~CableConnectionManager()
{
    // Releases the menus this manager created; a menu still held elsewhere stays alive until that
    // holder forgets it.
    for (COptionMenu* m : {outputMenu_, audioInputMenu_, triggerInputMenu_, syncInputMenu_})
        if (m != nullptr)
            m->forget();
}

void CableConnectionManager::registerInputConnector(ACableInput* input, const std::string& category)
{
    // The category is kept on the jack for the "Connected to" lines of the menus.
    input->setCatName(category);
    const int flags = input->getKindFlags();
    const int p = input->getParameter();
    // An input is filed under its first kind only, with audio tested first.
    if ((flags & ACable::kAudio) != 0)
    {
        // Keyed by parameter, so a second input with the same parameter replaces the first here
        // while both stay in the category list.
        audioInputs_[p] = input;
        audioInputsByCategory_[category].push_back(input);
    }
    else if ((flags & ACable::kTrigger) != 0)
    {
        triggerInputs_[p] = input;
        triggerInputsByCategory_[category].push_back(input);
    }
    else if ((flags & ACable::kSync) != 0)
        syncInputs_[p] = input;
}

void CableConnectionManager::registerOutputConnector(ACableOutput* output, const std::string& category)
{
    output->setCatName(category);
    const int flags = output->getKindFlags();
    const int n = output->getParameter();
    if ((flags & ACable::kAudio) != 0)
    {
        audioOutputs_[n] = output;
        audioOutputsByCategory_[category].push_back(output);
    }
    // Unlike inputs, an output is filed under every kind it has. registeredConnectors therefore
    // has to remove duplicates.
    if ((flags & ACable::kTrigger) != 0)
    {
        triggerOutputs_[n] = output;
        triggerOutputsByCategory_[category].push_back(output);
    }
    if ((flags & ACable::kSync) != 0)
        syncOutputs_[n] = output;
}

namespace
{
template <typename Jack>
void Retire(std::map<int, Jack*>& jacks, const ACable* jack)
{
    for (auto it = jacks.begin(); it != jacks.end();)
        it = it->second == jack ? jacks.erase(it) : std::next(it);
}

void Retire(std::map<std::string, std::vector<ACable*>>& categories, const ACable* jack)
{
    for (auto it = categories.begin(); it != categories.end();)
    {
        auto& liste = it->second;
        liste.erase(std::remove(liste.begin(), liste.end(), jack), liste.end());
        // A category left empty is removed along with it.
        it = liste.empty() ? categories.erase(it) : std::next(it);
    }
}
} // namespace

void CableConnectionManager::unregisterInputConnector(ACableInput* input)
{
    Retire(audioInputs_, input);
    Retire(triggerInputs_, input);
    Retire(syncInputs_, input);
    Retire(audioInputsByCategory_, input);
    Retire(triggerInputsByCategory_, input);
    // Cables that still name the departing input as their user data lose that pointer.
    auto* panneau = guiInterface_ != nullptr ? dynamic_cast<ACablePanel*>(guiInterface_->getPanel()) : nullptr;
    if (CableSetView* cables = panneau != nullptr ? panneau->getCableSet() : nullptr)
        for (int i = 0; i < cables->getCount(); ++i)
            if (cables->getCable(i)->getUserData() == input)
                cables->getCable(i)->setUserData(nullptr);
    Oublie(input);
}

void CableConnectionManager::unregisterOutputConnector(ACableOutput* output)
{
    Retire(audioOutputs_, output);
    Retire(triggerOutputs_, output);
    Retire(syncOutputs_, output);
    Retire(audioOutputsByCategory_, output);
    Retire(triggerOutputsByCategory_, output);
    Oublie(output);
}

// What the manager holds of a jack besides its lists.
void CableConnectionManager::Oublie(ACable* jack)
{
    if (menuJack_ == jack)
        menuJack_ = nullptr;
    if (dragging_ && (dragFromInput_ == jack || dragFromOutput_ == jack))
    {
        // A drag from an input had lit the outputs; a drag from an output had lit the inputs.
        if (dragFromInput_ != nullptr)
            Eclaire(audioOutputs_, false);
        else
            Eclaire(audioInputs_, false);
        AutoScroll(false);
        dragging_ = false;
        dragCable_ = nullptr;
    }
    if (dragFromInput_ == jack)
        dragFromInput_ = nullptr;
    if (dragFromOutput_ == jack)
        dragFromOutput_ = nullptr;
    // The cables are drawn again from what is left at the next idle.
    lastBuildTime_ = std::numeric_limits<std::int64_t>::min();
    // Every menu is rebuilt the next time it is shown.
    connectorListHasChanged();
}

void CableConnectionManager::connectorListHasChanged()
{
    rebuildOutputMenu_ = true;
    rebuildAudioInputMenu_ = true;
    rebuildTriggerInputMenu_ = true;
    rebuildSyncInputMenu_ = true;
}

ACableOutput* CableConnectionManager::SortieAudio(int output) const
{
    auto trouve = audioOutputs_.find(output);
    return trouve != audioOutputs_.end() ? trouve->second : nullptr;
}

void CableConnectionManager::Eclaire(std::map<int, ACableInput*>& jacks, bool on)
{
    for (auto& [p, jack] : jacks)
        jack->setHighLight(on);
}

void CableConnectionManager::Eclaire(std::map<int, ACableOutput*>& jacks, bool on)
{
    for (auto& [n, jack] : jacks)
        jack->setHighLight(on);
}

void CableConnectionManager::AutoScroll(bool on)
{
    if (guiInterface_ != nullptr && guiInterface_->getPanel() != nullptr)
        guiInterface_->getPanel()->setAutoScroll(on);
}

void CableConnectionManager::Connecte(int parameter, float value)
{
    // Every connection change goes through the instrument; the cables only follow at the next
    // build.
    instrumentInterface_->setParameter(parameter, value);
}

void CableConnectionManager::startCable(ACableInput* input, int x, int y)
{
    const float v = input->getValue();
    // The source is looked up before the input is unplugged, because afterwards its value reads as
    // unplugged.
    ACableOutput* source = v >= 0.0f ? SortieAudio(NumeroSortie(v)) : nullptr;
    // Picking up a plugged input disconnects it. If the drop lands on no jack, it stays
    // disconnected.
    if (v >= 0.0f)
        Connecte(input->getParameter(), ACableInput::kUnplugged);
    if (source != nullptr)
    {
        // The cable is picked up at its input end and hangs from its output.
        Eclaire(audioInputs_, true);
        dragFromOutput_ = source;
        dragFromInput_ = nullptr;
        dragOriginX_ = source->centreX();
        dragOriginY_ = source->centreY();
    }
    else
    {
        // A free input, or one plugged into an output that is not an audio
        // output on screen: the new cable hangs from the input itself.
        Eclaire(audioOutputs_, true);
        dragFromInput_ = input;
        dragFromOutput_ = nullptr;
        dragOriginX_ = input->centreX();
        dragOriginY_ = input->centreY();
    }
    // The pointer position is kept so the next build can draw the cable even before dragCable_
    // exists.
    dragEndX_ = x;
    dragEndY_ = y;
    AutoScroll(true);
    dragging_ = true;
}

void CableConnectionManager::startCable(ACableOutput* output, int x, int y)
{
    Eclaire(audioInputs_, true);
    AutoScroll(true);
    dragFromOutput_ = output;
    dragFromInput_ = nullptr;
    dragOriginX_ = output->centreX();
    dragOriginY_ = output->centreY();
    dragEndX_ = x;
    dragEndY_ = y;
    dragging_ = true;
}

void CableConnectionManager::dragCable(int x, int y)
{
    // Ignored unless a drag was started.
    if (!dragging_)
        return;
    dragEndX_ = x;
    dragEndY_ = y;
    // dragCable_ exists only once a build has run during the drag; until then only the stored end
    // is updated.
    if (dragCable_ != nullptr)
        dragCable_->setEndPos(x, y);
}

void CableConnectionManager::endCable(int x, int y)
{
    if (!dragging_)
        return;
    // The released cable reacts to the pointer again.
    if (dragCable_ != nullptr)
        dragCable_->setFingerImmunity(false);
    AutoScroll(false);
    dragEndX_ = x;
    dragEndY_ = y;
    APanel* racine = guiInterface_ != nullptr ? guiInterface_->getPanel() : nullptr;
    // The drop target is whatever component lies under the release point.
    AComponent* cible = racine != nullptr ? racine->getComponentAt(x, y) : nullptr;
    if (dragFromInput_ != nullptr)
    {
        Eclaire(audioOutputs_, false);
        // Only a component typed as a cable output, and of that class, completes the connection.
        // Dropping anywhere else connects nothing.
        if (cible != nullptr && cible->getComponentType() == AComponent::kTypeSortieCable)
            if (auto* sortie = dynamic_cast<ACableOutput*>(cible))
                Connecte(dragFromInput_->getParameter(), static_cast<float>(sortie->getParameter()));
    }
    else if (dragFromOutput_ != nullptr)
    {
        Eclaire(audioInputs_, false);
        // The input takes the output's number as its value.
        if (cible != nullptr && cible->getComponentType() == AComponent::kTypeEntreeCable)
            if (auto* entree = dynamic_cast<ACableInput*>(cible))
                Connecte(entree->getParameter(), static_cast<float>(dragFromOutput_->getParameter()));
    }
    dragging_ = false;
    dragCable_ = nullptr;
}

void CableConnectionManager::unplugInput(int parameter)
{
    Connecte(parameter, ACableInput::kUnplugged);
}

void CableConnectionManager::unplugOutput(int output)
{
    // Unplugs every audio input whose value equals this output number exactly.
    for (auto& [p, entree] : audioInputs_)
        if (entree->getValue() == static_cast<float>(output))
            Connecte(p, ACableInput::kUnplugged);
}

int CableConnectionManager::isOutputConnected(int output)
{
    // Answers the lowest connected input parameter, or -1 when no input is connected.
    for (auto& [p, entree] : audioInputs_)
        if (entree->getValue() == static_cast<float>(output))
            return p;
    return -1;
}

void CableConnectionManager::idle(std::int64_t now, CableSetView* cables)
{
    if (now <= lastBuildTime_ + kBuildPeriod)
        return;
    lastBuildTime_ = now;
    buildCables(cables);
}

void CableConnectionManager::buildCables(CableSetView* cables)
{
    // Every cable wanted now is added between the two check calls, on each build.
    cables->startCableCheck();
    for (auto& [p, entree] : audioInputs_)
    {
        const int n = NumeroSortie(entree->getValue());
        // A negative value means the input takes no output, so it gets no cable.
        if (n < 0)
            continue;
        ACableOutput* sortie = SortieAudio(n);
        if (sortie == nullptr)
        {
            // An input whose output number is not a registered audio output gets no cable, and the
            // warning is printed again on every build.
            std::printf("WARNING : connection %d -> %d output not found\n", p, n);
            continue;
        }
        // addCable may answer null; the flavour is set only on a cable it returned.
        if (Cable* c = cables->addCable(entree->centreX(), entree->centreY(), sortie->centreX(), sortie->centreY(), entree))
            c->setFlavor(sortie->getFlavor());
    }
    if (dragging_)
    {
        // The drag cable runs from the origin jack's centre to the pointer. Its user data is the
        // input when dragged from an input and null when dragged from an output, including a
        // picked-up plugged input.
        dragCable_ = cables->addCable(dragOriginX_, dragOriginY_, dragEndX_, dragEndY_, dragFromInput_);
        if (dragCable_ != nullptr)
        {
            // A cable dragged from an input has no output yet, so it takes the kFlavorOther
            // colour.
            dragCable_->setFlavor(dragFromOutput_ != nullptr ? dragFromOutput_->getFlavor() : Cable::kFlavorOther);
            // Immune so the pointer does not push the cable it is holding, and selected so it is
            // highlighted.
            dragCable_->setFingerImmunity(true);
            cables->setSelectedCable(dragCable_);
        }
    }
    cables->endCableCheck();
}

bool CableConnectionManager::Prepare(Menu m)
{
    // A menu is created on first use, reporting to this manager under its tag, and is always
    // filled then.
    if (m.menu == nullptr)
    {
        m.menu = new COptionMenu(CRect(), this, m.tag);
        m.rebuild = true;
    }
    if (!m.rebuild)
        return false;
    // Answers true only when the menu must be refilled, and empties it first.
    m.rebuild = false;
    m.menu->removeAllEntry();
    return true;
}

// A submenu of the enabled jacks of `jacks`, choices reported under listTag.
AOptionMenu* CableConnectionManager::Liste(const std::vector<ACable*>& jacks, long listTag, int kind)
{
    auto* liste = new AOptionMenu(CRect(), listTag, this, "", kind);
    for (ACable* j : jacks)
        if (j->isEnabled())
            liste->addParamEntry(j->getName().c_str(), j->getParameter());
    return liste;
}

void CableConnectionManager::Connect(COptionMenu* menu, const Categories& listed, long listTag, int kind)
{
    auto* connect = new COptionMenu(CRect(), nullptr, kTagConnect);
    for (const auto& [nom, jacks] : listed)
    {
        AOptionMenu* liste = Liste(jacks, listTag, kind);
        // Categories with no enabled jack do not appear in the Connect submenu.
        if (liste->getNbEntries() > 0)
            connect->addEntry(liste, nom.c_str());
        // addEntry keeps its own reference to the submenu, so the local reference is released.
        liste->forget();
    }
    menu->addEntry(connect, kConnect);
    connect->forget();
}

void CableConnectionManager::Trim(COptionMenu* menu, long head)
{
    // Removes entries from the end until only the first head entries remain.
    while (menu->getNbEntries() > head)
        menu->removeEntry(menu->getNbEntries() - 1);
}

void CableConnectionManager::ConnectionLine(COptionMenu* menu, int parameter,
                                            const std::map<int, ACableOutput*>& outputs)
{
    const float v = instrumentInterface_->getParameter(parameter);
    if (v < 0.0f)
    {
        menu->addEntry(kNotConnected);
        return;
    }
    const int n = NumeroSortie(v);
    auto trouve = outputs.find(n);
    if (trouve != outputs.end())
        menu->addEntry(LigneConnexion(trouve->second->getCatName() + " - " + trouve->second->getName()).c_str());
    else
        menu->addEntry(LigneConnexion(std::to_string(n)).c_str());
}

// The fixed entries after "Connect": "-", "Remove connection", then
// "Bypass default connection" when allowed, "-".
static void EntreesFixes(COptionMenu* menu, bool bypassable)
{
    menu->addSeparator();
    menu->addEntry(kRemove);
    if (bypassable)
        menu->addEntry(kBypass);
    menu->addSeparator();
}

void CableConnectionManager::buildAudioInMenu(int output)
{
    if (Prepare({outputMenu_, rebuildOutputMenu_, kTagOutputMenu}))
    {
        Connect(outputMenu_, audioInputsByCategory_, kTagInputList, ACable::kAudio);
        EntreesFixes(outputMenu_, false);
    }
    // Everything from kOutputLinesAt onward is the previous list of connected inputs; it is cut
    // away and rebuilt on every showing.
    Trim(outputMenu_, kOutputLinesAt);
    long position = kOutputLinesAt;
    for (auto& [p, entree] : audioInputs_)
        if (entree->getValue() == static_cast<float>(output))
            outputMenu_->addEntry(LigneConnexion(entree->getCatName() + " - " + entree->getName()).c_str(), position++);
    // No line was added, so the "not connected" line takes the first position.
    if (position == kOutputLinesAt)
        outputMenu_->addEntry(kNotConnected, kOutputLinesAt);
}

void CableConnectionManager::buildAudioOutMenu(int parameter, bool bypassable)
{
    if (Prepare({audioInputMenu_, rebuildAudioInputMenu_, kTagAudioInputMenu}))
        Connect(audioInputMenu_, audioOutputsByCategory_, kTagOutputList, ACable::kAudio);
    // The fixed entries are added again on every showing, since whether bypass is offered depends
    // on the jack.
    Trim(audioInputMenu_, kInputMenuHead);
    EntreesFixes(audioInputMenu_, bypassable);
    ConnectionLine(audioInputMenu_, parameter, audioOutputs_);
}

void CableConnectionManager::buildTriggOutMenu(int parameter)
{
    if (Prepare({triggerInputMenu_, rebuildTriggerInputMenu_, kTagTriggerInputMenu}))
        Connect(triggerInputMenu_, triggerOutputsByCategory_, kTagOutputList, ACable::kTrigger);
    Trim(triggerInputMenu_, kInputMenuHead);
    EntreesFixes(triggerInputMenu_, false);
    ConnectionLine(triggerInputMenu_, parameter, triggerOutputs_);
}

void CableConnectionManager::buildSyncOutMenu(int parameter)
{
    if (Prepare({syncInputMenu_, rebuildSyncInputMenu_, kTagSyncInputMenu}))
    {
        // Sync outputs have no categories: one list of them all, even empty.
        std::vector<ACable*> sorties;
        for (auto& [n, s] : syncOutputs_)
            sorties.push_back(s);
        auto* connect = new COptionMenu(CRect(), nullptr, kTagConnect);
        AOptionMenu* liste = Liste(sorties, kTagOutputList, ACable::kSync);
        connect->addEntry(liste, kSyncList);
        liste->forget();
        syncInputMenu_->addEntry(connect, kConnect);
        connect->forget();
    }
    Trim(syncInputMenu_, kInputMenuHead);
    EntreesFixes(syncInputMenu_, false);
    ConnectionLine(syncInputMenu_, parameter, syncOutputs_);
}

void CableConnectionManager::Show(ACable* jack, COptionMenu* menu)
{
    AFrame* cadre = jack->getFrame();
    if (menu == nullptr || cadre == nullptr)
        return;
    const int x = jack->getAbsolutePosX(false);
    // The menu is anchored at the jack's left edge, one jack width below its top.
    const int y = jack->getAbsolutePosY(false) + jack->getWidth();
    const CRect r(x, y, x, y);
    menu->setViewSize(r);
    menu->setMouseableArea(r);
    cadre->showMenu(menu);
}

void CableConnectionManager::connectionMenu(ACableInput* input)
{
    menuJack_ = input;
    selectedInput_ = input->getParameter();
    selectedOutput_ = -1;
    COptionMenu* menu = nullptr;
    // The kinds are matched exactly. A jack with combined flags gets no menu, and Show returns
    // without showing anything.
    switch (input->getKindFlags())
    {
    case ACable::kAudio:
        buildAudioOutMenu(selectedInput_, input->bouchonnable());
        menu = audioInputMenu_;
        break;
    case ACable::kTrigger:
        buildTriggOutMenu(selectedInput_);
        menu = triggerInputMenu_;
        break;
    case ACable::kSync:
        buildSyncOutMenu(selectedInput_);
        menu = syncInputMenu_;
        break;
    default:
        break;
    }
    Show(input, menu);
}

void CableConnectionManager::connectionMenu(ACableOutput* output)
{
    menuJack_ = output;
    selectedOutput_ = output->getParameter();
    selectedInput_ = -1;
    // A non-audio output shows no menu, yet it stays recorded as the menu jack.
    if (output->getKindFlags() != ACable::kAudio)
        return;
    buildAudioInMenu(selectedOutput_);
    Show(output, outputMenu_);
}

void CableConnectionManager::valueChanged(VSTGUI::CControl* control)
{
    // Any choice first closes the open menu.
    if (menuJack_ != nullptr)
    {
        if (AFrame* cadre = menuJack_->getFrame())
            cadre->hideMenu(false);
        menuJack_ = nullptr;
    }
    if (control == nullptr)
        return;
    // The value is the index of the chosen entry.
    const long v = static_cast<long>(control->getValue());
    switch (control->getTag())
    {
    case kTagOutputMenu:
        if (v == kEntryRemove)
            unplugOutput(selectedOutput_);
        break;
    case kTagAudioInputMenu:
        if (v == kEntryRemove)
            unplugInput(selectedInput_);
        else if (v == kEntryBypass)
            Connecte(selectedInput_, ACableInput::kBypassed);
        break;
    case kTagTriggerInputMenu:
    case kTagSyncInputMenu:
        if (v == kEntryRemove)
            unplugInput(selectedInput_);
        break;
    case kTagInputList:
        // An entry without a recorded parameter stands for no input.
        if (auto* liste = dynamic_cast<AOptionMenu*>(control); liste != nullptr && liste->getParameter(v) >= 0)
            Connecte(liste->getParameter(v), static_cast<float>(selectedOutput_));
        break;
    case kTagOutputList:
        if (auto* liste = dynamic_cast<AOptionMenu*>(control); liste != nullptr && liste->getParameter(v) >= 0)
            Connecte(selectedInput_, static_cast<float>(liste->getParameter(v)));
        break;
    default:
        break;
    }
}

std::vector<ACable*> CableConnectionManager::registeredConnectors() const
{
    std::vector<ACable*> jacks;
    auto ajoute = [&jacks](ACable* j) {
        // An output of several kinds stands in several lists.
        for (ACable* deja : jacks)
            if (deja == j)
                return;
        jacks.push_back(j);
    };
    // Inputs come first, then outputs, each map in parameter order.
    for (const auto* entrees : {&audioInputs_, &triggerInputs_, &syncInputs_})
        for (const auto& [p, j] : *entrees)
            ajoute(j);
    for (const auto* sorties : {&audioOutputs_, &triggerOutputs_, &syncOutputs_})
        for (const auto& [n, j] : *sorties)
            ajoute(j);
    return jacks;
}
