/*
 * Runs the parameter broadcast: receptors are listed per index, and each receptor keeps back-links
 * to its registrations so that either side can end the link. A removal made during a broadcast
 * only nulls a slot, and the outermost broadcast sweeps the nulls when it ends. It also fills the
 * style tables lazily through the subclass hooks.
 */
#include "GuiInterface.h"

#include <algorithm>

#include "AParameterReceptor.h"

namespace
{
// Destroys the elements one at a time, from the last to the first.
template <typename T>
void VideDepuisLaFin(std::vector<T>& table)
{
    while (!table.empty())
        table.pop_back();
}

// The hook runs only while the table is empty, so a hook that adds nothing is called again on each
// request. The index is not checked, so i must be below the table's size.
template <typename T>
T* Style(std::vector<T>& table, GuiInterface& gui, void (GuiInterface::*cree)(), int i)
{
    if (table.empty())
        (gui.*cree)();
    return table.data() + i;
}
} // namespace

// Each registration is removed through its registry so that the registry's list drops this
// receptor too. If the registry finds no matching entry, it leaves inscriptions_ unchanged, so the
// pair is popped here to make sure the loop ends.
AParameterReceptor::~AParameterReceptor()
{
    while (!inscriptions_.empty())
    {
        const size_t avant = inscriptions_.size();
        const auto [gui, index] = inscriptions_.back();
        gui->removeParameterListener(index, this);
        if (inscriptions_.size() == avant)
            inscriptions_.pop_back();
    }
}

// Before the tables go, each listed receptor loses every back-link naming this registry, so its
// later destruction finds nothing here to remove.
GuiInterface::~GuiInterface()
{
    // Receptors outliving the registry must not reach back into it.
    for (auto& [index, liste] : receptors_)
        for (AParameterReceptor* r : liste)
            if (r != nullptr)
            {
                auto& ins = r->inscriptions_;
                ins.erase(std::remove_if(ins.begin(), ins.end(), [this](const auto& p) { return p.first == this; }),
                          ins.end());
            }
    // The style tables are emptied from the choice table back to the slider table, the reverse of
    // their declaration order.
    VideDepuisLaFin(choiceStyles_);
    VideDepuisLaFin(displayStyles_);
    VideDepuisLaFin(buttonStyles_);
    VideDepuisLaFin(connectorStyles_);
    VideDepuisLaFin(switchStyles_);
    VideDepuisLaFin(knobStyles_);
    VideDepuisLaFin(sliderStyles_);
}

void GuiInterface::addParameterListener(int index, AParameterReceptor* receptor)
{
    // A null is listed too but gets no back-link. A repeated pair adds a second entry, so that
    // receptor is called twice for each change.
    receptors_[index].push_back(receptor);
    if (receptor != nullptr)
        receptor->inscriptions_.emplace_back(this, index);
}

void GuiInterface::removeParameterListener(int index, AParameterReceptor* receptor)
{
    auto trouve = receptors_.find(index);
    if (trouve == receptors_.end() || receptor == nullptr)
        return;
    auto& liste = trouve->second;
    auto entree = std::find(liste.begin(), liste.end(), receptor);
    if (entree == liste.end())
        return;
    auto& ins = receptor->inscriptions_;
    // The exact pair (this, index) is matched, so only this registry's link for this index is
    // dropped; with repeats, the first matching link goes.
    const auto inscription = std::find(ins.begin(), ins.end(), std::make_pair(this, index));
    if (inscription != ins.end())
        ins.erase(inscription);
    // During a broadcast the slot is nulled rather than erased, so the positions the broadcast
    // reads stay valid.
    if (profondeurDiffusion_ > 0)
    {
        *entree = nullptr;
        aCompacter_ = true;
        return;
    }
    liste.erase(entree);
    // An index with no receptors left loses its map entry, so Diffuse and NbrReceptors treat it as
    // unknown.
    if (liste.empty())
        receptors_.erase(trouve);
}

int GuiInterface::NbrReceptors(int index) const
{
    auto trouve = receptors_.find(index);
    if (trouve == receptors_.end())
        return 0;
    // Slots nulled during a broadcast are not counted.
    return static_cast<int>(std::count_if(trouve->second.begin(), trouve->second.end(),
                                          [](const AParameterReceptor* r) { return r != nullptr; }));
}

template <typename Appel>
void GuiInterface::Diffuse(int index, Appel appel)
{
    auto trouve = receptors_.find(index);
    if (trouve == receptors_.end())
        return;
    // Receptors registered during the broadcast wait for the next change;
    // the list is read by position because a registration may move it.
    const size_t nbr = trouve->second.size();
    ++profondeurDiffusion_;
    for (size_t i = 0; i < nbr; ++i)
    {
        // The map entry cannot be erased while the depth is above zero, because removals then only
        // null slots, so positions below nbr stay in range.
        AParameterReceptor* r = receptors_[index][i];
        if (r != nullptr)
            appel(r);
    }
    // Only the outermost broadcast sweeps; a nested broadcast leaves its nulls for it.
    if (--profondeurDiffusion_ == 0 && aCompacter_)
        Compacte();
}

void GuiInterface::Compacte()
{
    // The flag is cleared before the sweep, so nothing is left marked once every list is
    // compacted.
    aCompacter_ = false;
    for (auto it = receptors_.begin(); it != receptors_.end();)
    {
        auto& liste = it->second;
        liste.erase(std::remove(liste.begin(), liste.end(), nullptr), liste.end());
        // An index whose list is now empty is erased, and erase gives the next entry.
        it = liste.empty() ? receptors_.erase(it) : std::next(it);
    }
}

void GuiInterface::setParameter(int index, float value)
{
    Diffuse(index, [index, value](AParameterReceptor* r) { r->setParameter(index, value); });
}

void GuiInterface::setIntParameter(int index, int value)
{
    Diffuse(index, [index, value](AParameterReceptor* r) { r->setIntParameter(index, value); });
}

void GuiInterface::setHighlight(int index, float value)
{
    Diffuse(index, [value](AParameterReceptor* r) { r->setHighlight(value); });
}

ASliderStyle* GuiInterface::GetSliderStyle(int i)
{
    return Style(sliderStyles_, *this, &GuiInterface::CreateSliderStyles, i);
}

AKnobStyle* GuiInterface::GetKnobStyle(int i)
{
    return Style(knobStyles_, *this, &GuiInterface::CreateKnobStyles, i);
}

ASwitchStyle* GuiInterface::GetSwitchStyle(int i)
{
    return Style(switchStyles_, *this, &GuiInterface::CreateSwitchStyles, i);
}

ACableConnectorStyle* GuiInterface::GetConnectorStyle(int i)
{
    return Style(connectorStyles_, *this, &GuiInterface::CreateConnectorStyles, i);
}

AButtonStyle* GuiInterface::GetButtonStyle(int i)
{
    return Style(buttonStyles_, *this, &GuiInterface::CreateButtonStyles, i);
}

ADisplayStyle* GuiInterface::GetDisplayStyle(int i)
{
    return Style(displayStyles_, *this, &GuiInterface::CreateDisplayStyles, i);
}

AChoiceStyle* GuiInterface::GetChoiceStyle(int i)
{
    return Style(choiceStyles_, *this, &GuiInterface::CreateChoiceStyles, i);
}
