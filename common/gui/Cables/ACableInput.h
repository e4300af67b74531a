#pragma once
#include <atomic>

#include "ACable.h"
#include "AParameterReceptor.h"

// An input jack: it follows its connection parameter, whose value is the
// number of the output plugged into it, −1 when unplugged and −2 when its
// default connection is bypassed (shown with the plug). The echo may come
// from any thread: it only stores the bypassed flag and marks the jack for
// repaint.
class ACableInput : public ACable, public AParameterReceptor
{
public:
    static constexpr float kUnplugged = -1.0f;
    static constexpr float kBypassed = -2.0f;

    ACableInput(ACableConnectorStyle* style, InstrumentInterface* instrument, int parameter, const std::string& name,
                int kindFlags);

    void setParameter(int index, float value) override;
    void setHighlight(float value) override { (void)value; }
    void paint(VSTGUI::CDrawContext* ctx, int x, int y) override;
    bool mousePressed(int x, int y, int buttons) override;

    // Unplugs the input through the parameter road.
    void disconnect();
    // Whether the input may have its default connection bypassed (it has
    // a plug to show for it).
    bool bouchonnable() const;
    bool isBypassed() const { return bypassed_.load(std::memory_order_acquire); }
    // The connection value: an output number, or negative when not connected.
    float getValue();

protected:
    std::atomic<bool> bypassed_{false};
};
