#pragma once
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "CPoint.h"
#include "FacadeSimple.h"
#include "GuiInterface.h"
#include "InstrumentInterface.h"

// An instrument for the controls: it keeps parameter values, echoes each
// write to its listener registry as the plug-in does, and writes down
// gestures, learn requests and notes. Names and value texts come back in
// one buffer that the next call overwrites, as the plug-in's do.
class InstrumentTemoin : public FacadeSimple
{
public:
    InstrumentTemoin() : FacadeSimple(nullptr) { setGuiInterface(&gui); }

    GuiInterface gui;
    std::map<int, float> valeurs;
    std::vector<std::string> journal; // "begin i", "end i", "learn i", "window i"
    std::vector<std::pair<int, float>> ecritures;
    std::vector<std::pair<int, int>> notes; // note, velocity (0 = off)
    int mode = kKnobLineaire;
    bool apprend = false;
    bool echo = true;
    bool nomVide = false;
    std::string nomFixe; // answered for every index when set
    bool texteNul = false;
    int led = 0;

    void setParameter(int index, float value) override
    {
        valeurs[index] = value;
        ecritures.push_back({index, value});
        if (echo)
            gui.setParameter(index, value);
    }
    float getParameter(int index) override
    {
        auto it = valeurs.find(index);
        return it == valeurs.end() ? 0.0f : it->second;
    }
    const char* ParamName(long index) override
    {
        if (nomVide)
            return "";
        if (!nomFixe.empty())
            return nomFixe.c_str();
        std::snprintf(tampon_, sizeof tampon_, "Nom%ld", index);
        return tampon_;
    }
    const char* ParamToValue(long index) override
    {
        if (texteNul)
            return nullptr;
        std::snprintf(tampon_, sizeof tampon_, "val%ld", index);
        return tampon_;
    }
    bool isMidiControlable(int) override { return true; }
    int getEtatLed(int) override { return led; }
    void sendNoteOn(int note, int velocity, int) override { notes.push_back({note, velocity}); }
    void sendNoteOff(int note, int) override { notes.push_back({note, 0}); }
    int getKnobMode() override { return mode; }
    void beginParameterAutomated(int index) override { journal.push_back("begin " + std::to_string(index)); }
    void endParameterAutomated(int index) override { journal.push_back("end " + std::to_string(index)); }

    bool isLearningControl() override { return apprend; }
    void startLearningControl(int index) override { journal.push_back("learn " + std::to_string(index)); }
    void openLearnWindow(AAssignableComponent*, int index) override
    {
        journal.push_back("window " + std::to_string(index));
    }

private:
    char tampon_[64] = {};
};
