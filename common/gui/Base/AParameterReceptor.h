#pragma once
#include <utility>
#include <vector>

class GuiInterface;

// What a widget, panel or the cable manager implements to follow parameters:
// the GUI interface calls it for every change of an index it registered for.
// The registry never owns a receptor, so nothing deletes one through this
// interface; the destructor is protected for that reason. A receptor that
// goes takes back the registrations it still holds, so that no broadcast
// reaches it afterwards: widgets are destroyed with their panels while the
// registry lives on.
class AParameterReceptor
{
public:
    AParameterReceptor() = default;
    // Registrations belong to the receptor that made them: a copy follows
    // nothing, and assignment keeps what each side follows.
    AParameterReceptor(const AParameterReceptor&) {}
    AParameterReceptor& operator=(const AParameterReceptor&) { return *this; }

    // A new value of a followed parameter: normalised 0..1, or for a cable
    // input the connected output number (negative when unplugged).
    virtual void setParameter(int index, float value) = 0;
    // An integer notification; nothing in this product sends one.
    virtual void setIntParameter(int index, int value)
    {
        (void)index;
        (void)value;
    }
    // A highlight notification for a followed parameter; only the value
    // travels, the receptor knows which parameter it follows.
    virtual void setHighlight(float value) = 0;

    // Registrations held, counting repeats.
    int NbrInscriptions() const { return static_cast<int>(inscriptions_.size()); }

protected:
    ~AParameterReceptor();

private:
    // Kept by the registry as it adds and removes this receptor.
    friend class GuiInterface;
    std::vector<std::pair<GuiInterface*, int>> inscriptions_;
};
