/*
 * Gives back what a page made in the order PageParts needs: controls leave the container first,
 * then registered jacks leave the manager, and controls are freed before records.
 */
#include "PageParts.h"

#include "ACableInput.h"
#include "ACableOutput.h"
#include "AComponent.h"
#include "AContainer.h"
#include "CableConnectionManager.h"

void PageParts::Release(AContainer& container, CableConnectionManager* manager)
{
    for (auto& c : components_)
        container.removeComponent(c.get());
    if (manager != nullptr)
    {
        for (ACableInput* jack : inputs_)
            manager->unregisterInputConnector(jack);
        for (ACableOutput* jack : outputs_)
            manager->unregisterOutputConnector(jack);
    }
    inputs_.clear();
    outputs_.clear();
    // Popping from the back frees the last thing made first.
    while (!components_.empty())
        components_.pop_back();
    while (!records_.empty())
        records_.pop_back();
}
