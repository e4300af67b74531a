/*
 * Remembers the last RPN or NRPN selector bytes across control changes. On each data-entry MSB it
 * reports either the pitch-bend range or an NRPN to the listener.
 */
#include "MidiNRPNHandler.h"

#include <algorithm>

bool MidiNRPNHandler::handleNRPNCtrlMessage(int controller, int value)
{
    // Data bytes are 7 bits; a wider value from a careless caller is cut the
    // way a MIDI byte would be.
    const auto octet = static_cast<uint8_t>(value & 0x7F);
    switch (controller)
    {
    case kCtrlNrpnMsb:
        nrpnMsb_ = octet;
        rpnMsb_ = rpnLsb_ = kAucun;
        return true;
    case kCtrlNrpnLsb:
        nrpnLsb_ = octet;
        rpnMsb_ = rpnLsb_ = kAucun;
        return true;
    case kCtrlRpnMsb:
        rpnMsb_ = octet;
        nrpnMsb_ = nrpnLsb_ = kAucun;
        return true;
    case kCtrlRpnLsb:
        rpnLsb_ = octet;
        nrpnMsb_ = nrpnLsb_ = kAucun;
        return true;
    case kCtrlDataEntree: DataEntree(octet); return true;
    case kCtrlDataEntreeFin: return true;
    default: return false;
    }
}

void MidiNRPNHandler::DataEntree(int value)
{
    if (!listener_)
        return;
    // RPN 0/0 is pitch-bend sensitivity. The masked value 0..127 is clamped to 0..96, so 127
    // reports 96.
    if (rpnLsb_ == 0 && rpnMsb_ == 0)
    {
        listener_->receivedPitchBendRange(std::min(std::max(value, 0), kPlageBendMax));
        return;
    }
    // An NRPN fires only when no RPN byte is set and at least one NRPN byte is. A missing half
    // stays 127, so MSB 3 alone gives 3*128+127 = 511.
    if (rpnLsb_ == kAucun && rpnMsb_ == kAucun && !(nrpnMsb_ == kAucun && nrpnLsb_ == kAucun))
        listener_->receivedNRPN(nrpnMsb_ * 128 + nrpnLsb_, value);
}
