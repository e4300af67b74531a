#pragma once
#include <string>

#include "ControlManager.h"
#include "IAutoloaderSupport.h"
#include "MidiNRPNHandler.h"
#include "MidiNRPNListener.h"
#include "VstInstPresetInterface.h"

class jucePreferencesManagerImplementation;

// The common base of an instrument plug-in: joins the instance to the
// process-wide services (started by the first live instance, stopped by the
// last), owns the instance's MIDI front (the RPN/NRPN parser, which reports
// to the instance, and the client of the control maps), and declares what
// the common library needs of the plug-in.
class VstInstInterface : public VstInstPresetInterface, public MidiNRPNListener, public IAutoloaderSupport
{
public:
    VstInstInterface();
    virtual ~VstInstInterface();
    VstInstInterface(const VstInstInterface&) = delete;
    VstInstInterface& operator=(const VstInstInterface&) = delete;

    virtual void setParameter(int index, float value) = 0;
    virtual void setParameterAutomated(int index, float value) = 0;
    virtual float getParameter(int index) = 0;
    // Integer forms; this product ignores them.
    virtual void setIntParameter(int, int) {}
    virtual int getIntParameter(int) { return 0; }
    // A note at once; velocity 0 is a note off.
    virtual void TraitEvenement(int note, int velocity, int channel) = 0;
    virtual const char* ParamToValue(int index) = 0;
    virtual const char* ParamName(int index) = 0;
    // Remember, or forget, a parameter waiting for a MIDI controller.
    virtual void WaitControlMidi(int index) = 0;
    virtual void StopWaitControlMidi() = 0;
    virtual bool TestParametreMidi(int index) = 0;
    virtual int GetEtatLed(int) { return 0; }
    virtual bool beginEdit(int index) = 0;
    virtual bool endEdit(int index) = 0;
    virtual bool sizeWindow(int width, int height) = 0;
    virtual bool getVendorString(char* text) = 0;
    virtual bool getHostVendorString(char* text) = 0;
    virtual int adaptCurrentProgram() { return 0; }

    MidiNRPNHandler& GestionNrpn() { return controle_; }
    ControlMapClient& ClientControle() { return controle_.getClient(); }

    // The product's folder under the maker's data folder.
    static constexpr const char* kFolderName = "Korvane2";
    // The preferences file, in the data folder.
    static constexpr const char* kPrefFileName = "Korvane.prefs";

    // The data folder (created when missing), and the preferences file in it.
    static std::string getPluginDataDirectory();
    static std::string getFichierPreference();
    // The process's preferences store, bound to getFichierPreference; it
    // lives while an instance does.
    jucePreferencesManagerImplementation& Preferences() { return *preferences_; }

    // The bank autoloader's questions, answered from the shared tree.
    bool isBankLoaded(const char* name) const override { return bankNameExists(name); }
    bool importBank(CCPFileIO* file) override { return ImportBank(file, CBank::ImportReport::Log, true) == 0; }
    // The "autoload" folder of the data root, with a trailing separator.
    std::string getAutoLoadPath() const override;

    // Live instances in the process, and how many times the shared services
    // were started and stopped since the process began.
    static int NbrInstances();
    static int NbrDemarragesServices();
    static int NbrArretsServices();

private:
    // Reads the control maps the first time their folder exists, and makes
    // the default configuration this instance's.
    void AttacheCartesControle();

    ControlManager controle_;
    jucePreferencesManagerImplementation* preferences_ = nullptr;
};
