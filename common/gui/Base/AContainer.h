#pragma once
#include <vector>

class AComponent;
class APanel;

// The children of a panel, the first added at the bottom. The list does not
// own them: each panel deletes its own.
class AContainer
{
public:
    AContainer() = default;
    virtual ~AContainer();
    AContainer(const AContainer&) = delete;
    AContainer& operator=(const AContainer&) = delete;

    virtual void addComponent(AComponent* component);
    // The list part only: every occurrence out, its container cleared.
    virtual void removeComponent(AComponent* component);
    virtual void repaintComponent(AComponent* component) = 0;

    bool containsComponent(AComponent* component) const;
    // The children, bottom first.
    const std::vector<AComponent*>& getComponents() const { return children_; }
    void removeAllComponents();
    // The last added child holding the point, or null.
    AComponent* getSubComponentAt(int x, int y);
    // The panel this container is the list of.
    virtual APanel* getPanel() { return nullptr; }
    // A child being destroyed: out of the list and of every pointer to it.
    virtual void oublie(AComponent* component);

protected:
    // Shown, not owned: whoever made a child keeps it (in a unique_ptr) and
    // takes it out before it goes.
    std::vector<AComponent*> children_;
    bool childrenChanged_ = false;
};
