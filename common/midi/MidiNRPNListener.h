#pragma once

// Receiver of what the RPN/NRPN parser completes.
class MidiNRPNListener
{
public:
    // number = NRPN MSB * 128 + LSB (0..16383); value = the data-entry MSB 0..127.
    virtual void receivedNRPN(int number, int value) = 0;
    // Pitch-bend sensitivity from RPN 0/0, in semitones 0..96.
    virtual void receivedPitchBendRange(int semitones) = 0;

protected:
    ~MidiNRPNListener() = default;
};
