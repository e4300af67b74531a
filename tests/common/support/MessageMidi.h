#pragma once
#include <vector>

#include "VstAbi.h"

// One MIDI message as a host hands it to a plug-in's processEvents: the
// event, and the list pointing at it, laid out as a host lays it out (the
// list's pointers follow its header).
class MessageMidi
{
public:
    MessageMidi(unsigned char status, unsigned char data1, unsigned char data2)
        : octets_(sizeof(VstEvents) + sizeof(VstEvent*)), liste_(reinterpret_cast<VstEvents*>(octets_.data()))
    {
        evenement_.type = kVstMidiType;
        evenement_.byteSize = sizeof evenement_;
        Pose(status, data1, data2);
        liste_->numEvents = 1;
        liste_->events[0] = reinterpret_cast<VstEvent*>(&evenement_);
    }
    MessageMidi(const MessageMidi&) = delete;
    MessageMidi& operator=(const MessageMidi&) = delete;

    void Pose(unsigned char status, unsigned char data1, unsigned char data2)
    {
        evenement_.midiData[0] = static_cast<char>(status);
        evenement_.midiData[1] = static_cast<char>(data1);
        evenement_.midiData[2] = static_cast<char>(data2);
    }
    VstEvents* Liste() { return liste_; }

private:
    VstMidiEvent evenement_{};
    std::vector<char> octets_;
    VstEvents* liste_;
};
