#pragma once
#include <cstring>
#include <string>
#include <vector>

#include "CPoint.h"
#include "InstrumentInterface.h"
#include "FacadeSimple.h"
#include "VstInstInterface.h"

// A plug-in that records what the editor side asks of it.
class InstrumentSimule : public VstInstInterface
{
public:
    struct Note
    {
        int note, velocity, channel;
    };

    // Copied out by getHostVendorString, up to 63 characters.
    std::string vendeurHost;
    std::vector<Note> notes;
    std::vector<std::pair<int, float>> automations;
    std::vector<int> debuts, fins, attentes;
    int arretsAttente = 0;
    // Returned by getParameter for every index.
    float valeur = 0.25f;

    void setParameter(int, float) override {}
    void setParameterAutomated(int index, float value) override { automations.push_back({index, value}); }
    float getParameter(int) override { return valeur; }
    void TraitEvenement(int note, int velocity, int channel) override { notes.push_back({note, velocity, channel}); }
    const char* ParamToValue(int) override { return "0.25"; }
    const char* ParamName(int) override { return "Nom"; }
    // Indices below 412 count as MIDI-controllable.
    bool TestParametreMidi(int index) override { return index < 412; }
    void WaitControlMidi(int index) override { attentes.push_back(index); }
    void StopWaitControlMidi() override { ++arretsAttente; }
    bool beginEdit(int index) override
    {
        debuts.push_back(index);
        return true;
    }
    bool endEdit(int index) override
    {
        fins.push_back(index);
        return true;
    }
    bool sizeWindow(int, int) override { return true; }
    bool getVendorString(char* text) override
    {
        // Always reports the same plug-in vendor, whatever the host is.
        std::strcpy(text, "Tobrisk");
        return true;
    }
    bool getHostVendorString(char* text) override
    {
        std::strncpy(text, vendeurHost.c_str(), 63);
        return true;
    }
    void receivedNRPN(int, int) override {}
    void receivedPitchBendRange(int) override {}
    // The preset, bank, instrument and parameter write calls do nothing and return 0.
    long SetIndicePreset(long, long, long) override { return 0; }
    long SetIndiceBanque(long) override { return 0; }
    long SetIndiceInstrument(long) override { return 0; }
    long WriteKorvaneParameter() override { return 0; }
};
