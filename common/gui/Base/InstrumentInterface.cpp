/*
 * Forwards the widgets' parameter, note, MIDI-learn, edit-gesture and window-size requests to the
 * plug-in object given at construction, adapting names and argument types. It also identifies the
 * host by testing the vendor string against a table of prefixes.
 */
#include "InstrumentInterface.h"

#include <cstring>

#include "VstAbi.h"
#include "VstInstInterface.h"

namespace
{
// A vendor prefix and the host code it maps to.
struct EntreeHost
{
    const char* debut; // the vendor string begins with this
    int code;
};

// Searched in this order; the first match wins.
constexpr EntreeHost kTableHosts[] = {
    {"TobriskAudioUnit", InstrumentInterface::kHostAudioUnit},
    {"ProTools", InstrumentInterface::kHostProTools},
    {"Image-Line", InstrumentInterface::kHostImageLine},
    {"FXpansion Audio", InstrumentInterface::kHostFxpansion},
    {"DigitalPerformer", InstrumentInterface::kHostDigitalPerformer},
    {"Logic", InstrumentInterface::kHostLogic},
    {"Tobrisk Vantorium", InstrumentInterface::kHostVantorium},
};
} // namespace

void InstrumentInterface::setParameter(int index, float value)
{
    // Uses the plug-in's automated setter rather than a plain one.
    instrument_->setParameterAutomated(index, value);
}

void InstrumentInterface::setIntParameter(int index, int value)
{
    instrument_->setIntParameter(index, value);
}

float InstrumentInterface::getParameter(int index)
{
    return instrument_->getParameter(index);
}

int InstrumentInterface::getIntParameter(int index)
{
    return instrument_->getIntParameter(index);
}

void InstrumentInterface::getMultiParameter(int index, float& value, bool& flag)
{
    flag = false;
    // The flag is cleared before the value is read, so it is false whatever getParameter returns.
    value = getParameter(index);
}

int InstrumentInterface::getEtatLed(int index)
{
    return instrument_->GetEtatLed(index);
}

void InstrumentInterface::sendNoteOn(int note, int velocity, int channel)
{
    instrument_->TraitEvenement(note, velocity, channel);
}

void InstrumentInterface::sendNoteOff(int note, int channel)
{
    instrument_->TraitEvenement(note, 0, channel);
}

const char* InstrumentInterface::ParamName(long index)
{
    // The long index is narrowed to int for the plug-in's call.
    return instrument_->ParamName(static_cast<int>(index));
}

const char* InstrumentInterface::ParamToValue(long index)
{
    return instrument_->ParamToValue(static_cast<int>(index));
}

void InstrumentInterface::setFrameSize(int width, int height)
{
    instrument_->sizeWindow(width, height);
}

bool InstrumentInterface::isMidiControlable(int index)
{
    return instrument_->TestParametreMidi(index);
}

void InstrumentInterface::startMidiLearn(int index)
{
    instrument_->WaitControlMidi(index);
}

void InstrumentInterface::stopMidiLearn(int index)
{
    (void)index;
    instrument_->StopWaitControlMidi();
}

int InstrumentInterface::getHost()
{
    // The buffer is one byte longer than the vendor length and starts zeroed. The last byte is
    // forced to zero after the call, so CodeHost always reads a terminated string even if the
    // plug-in fills every byte.
    char vendeur[vst::kLongueurVendeur + 1] = {};
    instrument_->getHostVendorString(vendeur);
    vendeur[vst::kLongueurVendeur] = '\0';
    return CodeHost(vendeur);
}

int InstrumentInterface::CodeHost(const char* vendeur)
{
    // Comparing only the prefix's length makes each entry a prefix test: a vendor string equal to
    // the prefix or longer matches, and a shorter one fails on its terminator. Because the first
    // match wins, the table order decides between overlapping prefixes.
    for (const EntreeHost& e : kTableHosts)
        if (std::strncmp(vendeur, e.debut, std::strlen(e.debut)) == 0)
            return e.code;
    // A vendor that begins with no listed prefix yields kHostAutre.
    return kHostAutre;
}

void InstrumentInterface::beginParameterAutomated(int index)
{
    // The gesture goes to the plug-in's beginEdit and endEdit. This wrapper keeps no state, so
    // matching each begin with an end is left to the caller.
    instrument_->beginEdit(index);
}

void InstrumentInterface::endParameterAutomated(int index)
{
    instrument_->endEdit(index);
}
