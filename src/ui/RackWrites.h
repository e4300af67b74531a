#pragma once

// The parameter writes a rack makes when a module leaves its slot. In the
// editor they go through the connection manager, which knows every signal
// input, and the instrument facade.
class RackWrites
{
public:
    // The input of a connection parameter is unplugged.
    virtual void unplugInput(int parameter) = 0;
    // Every signal input fed by the output is unplugged.
    virtual void unplugOutput(int output) = 0;
    // A slot parameter is given a value.
    virtual void writeSlot(int parameter, float value) = 0;

protected:
    ~RackWrites() = default;
};
