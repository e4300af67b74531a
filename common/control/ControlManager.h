#pragma once
#include "ControlMapClient.h"
#include "MidiNRPNHandler.h"

// An instance's MIDI front: the RPN/NRPN parser, reporting to the instance,
// and the instance's client of the control maps.
class ControlManager : public MidiNRPNHandler
{
public:
    explicit ControlManager(MidiNRPNListener* listener) : MidiNRPNHandler(listener) {}
    virtual ~ControlManager() = default;
    ControlManager(const ControlManager&) = delete;
    ControlManager& operator=(const ControlManager&) = delete;

    ControlMapClient& getClient() { return client_; }

private:
    ControlMapClient client_;
};
