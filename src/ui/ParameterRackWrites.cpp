/*
 * Writes rack changes as instrument parameters. An input is unplugged by setting its connection
 * parameter to -1. An output is unplugged by clearing every listed signal input whose value equals
 * that output's number.
 */
#include "ParameterRackWrites.h"

#include "InstrumentInterface.h"

namespace
{
constexpr float kUnplugged = -1.0f;
}

void ParameterRackWrites::unplugInput(int parameter)
{
    instrument_.setParameter(parameter, kUnplugged);
}

void ParameterRackWrites::unplugOutput(int output)
{
    for (int input : signalInputs_)
        if (instrument_.getParameter(input) == float(output))
            instrument_.setParameter(input, kUnplugged);
}

void ParameterRackWrites::writeSlot(int parameter, float value)
{
    instrument_.setParameter(parameter, value);
}
