#pragma once
#include <cstdint>

#include "MidiNRPNListener.h"

// Parses the controller sequences that carry registered and non-registered
// parameter numbers: 101/100 select an RPN, 99/98 an NRPN, 6 carries the
// value (38, the fine part, is swallowed). Selecting one kind clears the
// other; a selection stays until another selector comes in.
class MidiNRPNHandler
{
public:
    static constexpr int kCtrlDataEntree = 6;
    static constexpr int kCtrlDataEntreeFin = 38;
    static constexpr int kCtrlNrpnLsb = 98;
    static constexpr int kCtrlNrpnMsb = 99;
    static constexpr int kCtrlRpnLsb = 100;
    static constexpr int kCtrlRpnMsb = 101;
    // A selector byte that holds no selection.
    static constexpr uint8_t kAucun = 127;
    static constexpr int kPlageBendMax = 96;

    // `listener` is not owned and may be null.
    explicit MidiNRPNHandler(MidiNRPNListener* listener) : listener_(listener) {}

    // One control change (controller and value 0..127). True when the
    // controller belongs to these sequences; false leaves it to the caller.
    bool handleNRPNCtrlMessage(int controller, int value);

private:
    void DataEntree(int value);

    MidiNRPNListener* listener_;
    uint8_t rpnMsb_ = kAucun;
    uint8_t rpnLsb_ = kAucun;
    uint8_t nrpnMsb_ = kAucun;
    uint8_t nrpnLsb_ = kAucun;
};
