#include "VstInstInterface.h"

#include <mutex>

#include "JuceBootstrap.h"
#include "PluginDataDirectory.h"
#include "PluginSpecific.h"
#include "jucePreferencesManagerImplementation.h"

namespace
{
// Hosts may build and close instances on several threads at once; the count
// and the first- and last-instance work are one step under this lock.
std::mutex sVerrouInstances;
int sNbInstance = 0;
int sDemarrages = 0;
int sArrets = 0;

// The process-wide services the instances share. The GUI toolkit (message
// manager, dialog look, tooltip window) starts with the first instance, so
// that dialogs opened inside a host without JUCE of its own have it, and
// stops after the last; the preferences store goes with the last instance
// (writing what is pending), and the next first instance reads it again.
void DemarreServices()
{
    ++sDemarrages;
    juceInit();
}

void ArreteServices()
{
    ++sArrets;
    jucePreferencesManagerImplementation::deleteInstance();
    juceTerminate();
}
} // namespace

VstInstInterface::VstInstInterface() : controle_(this)
{
    std::lock_guard<std::mutex> verrou(sVerrouInstances);
    if (sNbInstance == 0)
        DemarreServices();
    ++sNbInstance;
    AttacheCartesControle();
    // Every instance binds the one store to the file again, which re-reads it.
    preferences_ = &jucePreferencesManagerImplementation::instance();
    preferences_->setPreferenceFile(juce::File(getFichierPreference()));
}

std::string VstInstInterface::getPluginDataDirectory()
{
    return PluginDataDirectory::getPath(kFolderName).toStdString();
}

std::string VstInstInterface::getFichierPreference()
{
    std::string chemin = getPluginDataDirectory();
    const std::string nom = kPrefFileName;
    if (nom.empty())
        return chemin;
    if (!chemin.empty() && chemin.back() != '/')
        chemin += '/';
    return chemin + nom;
}

void VstInstInterface::AttacheCartesControle()
{
    // The product's folder names; the first record identifier plays no part.
    const PluginSpecific noms(kFolderName, {});
    const juce::File dossier(getPluginDataDirectory());
    {
        auto depot = ControlMapClient::Repository::getInstance();
        depot->init(dossier.getChildFile(noms.controlFolder));
    }
    ControlMapClient& client = controle_.getClient();
    if (ControlMap* defaut = client.getDefault())
        client.load(defaut->getName());
}

std::string VstInstInterface::getAutoLoadPath() const
{
    const juce::File dossier(PluginDataDirectory::getPath(kFolderName));
    return dossier.getChildFile(kAutoloadFolder).getFullPathName().toStdString() + "/";
}

VstInstInterface::~VstInstInterface()
{
    std::lock_guard<std::mutex> verrou(sVerrouInstances);
    --sNbInstance;
    if (sNbInstance == 0)
        ArreteServices();
}

int VstInstInterface::NbrInstances()
{
    std::lock_guard<std::mutex> verrou(sVerrouInstances);
    return sNbInstance;
}

int VstInstInterface::NbrDemarragesServices()
{
    std::lock_guard<std::mutex> verrou(sVerrouInstances);
    return sDemarrages;
}

int VstInstInterface::NbrArretsServices()
{
    std::lock_guard<std::mutex> verrou(sVerrouInstances);
    return sArrets;
}
