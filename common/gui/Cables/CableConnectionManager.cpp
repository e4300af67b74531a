#include "CableConnectionManager.h"

#include <cmath>
#include <cstdio>

#include "ACableInput.h"
#include "ACableOutput.h"
#include "APanel.h"
#include "Cable.h"
#include "CableSetView.h"
#include "GuiInterface.h"
#include "InstrumentInterface.h"

namespace
{
int NumeroSortie(float value)
{
    return static_cast<int>(std::trunc(value));
}
} // namespace

CableConnectionManager::CableConnectionManager(InstrumentInterface* instrument, GuiInterface* gui)
    : instrumentInterface_(instrument), guiInterface_(gui)
{
}

CableConnectionManager::~CableConnectionManager() = default;

void CableConnectionManager::registerInputConnector(ACableInput* input, const std::string& category)
{
    input->setCatName(category);
    const int flags = input->getKindFlags();
    const int p = input->getParameter();
    if ((flags & ACable::kAudio) != 0)
    {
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
    if ((flags & ACable::kTrigger) != 0)
    {
        triggerOutputs_[n] = output;
        triggerOutputsByCategory_[category].push_back(output);
    }
    if ((flags & ACable::kSync) != 0)
        syncOutputs_[n] = output;
}

void CableConnectionManager::connectorListHasChanged()
{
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
    instrumentInterface_->setParameter(parameter, value);
}

void CableConnectionManager::startCable(ACableInput* input, int x, int y)
{
    const float v = input->getValue();
    ACableOutput* source = v >= 0.0f ? SortieAudio(NumeroSortie(v)) : nullptr;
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
    if (!dragging_)
        return;
    dragEndX_ = x;
    dragEndY_ = y;
    if (dragCable_ != nullptr)
        dragCable_->setEndPos(x, y);
}

void CableConnectionManager::endCable(int x, int y)
{
    if (!dragging_)
        return;
    if (dragCable_ != nullptr)
        dragCable_->setFingerImmunity(false);
    AutoScroll(false);
    dragEndX_ = x;
    dragEndY_ = y;
    APanel* racine = guiInterface_ != nullptr ? guiInterface_->getPanel() : nullptr;
    AComponent* cible = racine != nullptr ? racine->getComponentAt(x, y) : nullptr;
    if (dragFromInput_ != nullptr)
    {
        Eclaire(audioOutputs_, false);
        if (cible != nullptr && cible->getComponentType() == AComponent::kTypeSortieCable)
            if (auto* sortie = dynamic_cast<ACableOutput*>(cible))
                Connecte(dragFromInput_->getParameter(), static_cast<float>(sortie->getParameter()));
    }
    else if (dragFromOutput_ != nullptr)
    {
        Eclaire(audioInputs_, false);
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
    for (auto& [p, entree] : audioInputs_)
        if (entree->getValue() == static_cast<float>(output))
            Connecte(p, ACableInput::kUnplugged);
}

int CableConnectionManager::isOutputConnected(int output)
{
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
    cables->startCableCheck();
    for (auto& [p, entree] : audioInputs_)
    {
        const int n = NumeroSortie(entree->getValue());
        if (n < 0)
            continue;
        ACableOutput* sortie = SortieAudio(n);
        if (sortie == nullptr)
        {
            std::printf("WARNING : connection %d -> %d output not found\n", p, n);
            continue;
        }
        if (Cable* c = cables->addCable(entree->centreX(), entree->centreY(), sortie->centreX(), sortie->centreY(), entree))
            c->setFlavor(sortie->getFlavor());
    }
    if (dragging_)
    {
        dragCable_ = cables->addCable(dragOriginX_, dragOriginY_, dragEndX_, dragEndY_, dragFromInput_);
        if (dragCable_ != nullptr)
        {
            dragCable_->setFlavor(dragFromOutput_ != nullptr ? dragFromOutput_->getFlavor() : Cable::kFlavorOther);
            dragCable_->setFingerImmunity(true);
            cables->setSelectedCable(dragCable_);
        }
    }
    cables->endCableCheck();
}

void CableConnectionManager::valueChanged(VSTGUI::CControl* control)
{
    (void)control;
}

void CableConnectionManager::connectionMenu(ACableInput* input)
{
    (void)input;
}

void CableConnectionManager::connectionMenu(ACableOutput* output)
{
    (void)output;
}
