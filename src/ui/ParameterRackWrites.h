#pragma once
#include <vector>

#include "RackWrites.h"

class InstrumentInterface;

// Rack writes made through the instrument facade: an input is unplugged by
// writing -1 into its connection parameter, an output by unplugging every
// signal input of the given list that it feeds.
class ParameterRackWrites final : public RackWrites
{
public:
    // `signalInputs`: the connection parameters of the editor's signal
    // inputs, in ascending order.
    ParameterRackWrites(InstrumentInterface& instrument, std::vector<int> signalInputs)
        : instrument_(instrument), signalInputs_(std::move(signalInputs))
    {
    }

    void unplugInput(int parameter) override;
    void unplugOutput(int output) override;
    void writeSlot(int parameter, float value) override;

private:
    InstrumentInterface& instrument_;
    const std::vector<int> signalInputs_;
};
