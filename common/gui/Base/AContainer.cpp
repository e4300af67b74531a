/*
 * Keeps a panel's children as a list of pointers it does not own, bottom first, and keeps each
 * child's container pointer in step with that list. Adding a child sets the pointer and marks the
 * child for painting. Removing a child, or destroying the list, clears the pointer only where it
 * still points here.
 */
#include "AContainer.h"

#include <algorithm>

#include "AComponent.h"

AContainer::~AContainer()
{
    for (AComponent* c : children_)
        if (c != nullptr && c->getContainer() == this)
            c->setContainer(nullptr);
}

void AContainer::addComponent(AComponent* component)
{
    children_.push_back(component);
    if (component != nullptr)
    {
        component->setContainer(this);
        component->setUpToDate(false);
    }
    // This flag is raised on every change so that an idle pass walking the list stops before it
    // uses a stale index.
    childrenChanged_ = true;
}

void AContainer::removeComponent(AComponent* component)
{
    children_.erase(std::remove(children_.begin(), children_.end(), component), children_.end());
    if (component != nullptr && component->getContainer() == this)
        component->setContainer(nullptr);
    childrenChanged_ = true;
}

bool AContainer::containsComponent(AComponent* component) const
{
    return std::find(children_.begin(), children_.end(), component) != children_.end();
}

void AContainer::removeAllComponents()
{
    while (!children_.empty())
        removeComponent(children_.back());
}

AComponent* AContainer::getSubComponentAt(int x, int y)
{
    for (auto it = children_.rbegin(); it != children_.rend(); ++it)
        if (*it != nullptr && (*it)->contains(x, y))
            return *it;
    return nullptr;
}

void AContainer::oublie(AComponent* component)
{
    removeComponent(component);
}
