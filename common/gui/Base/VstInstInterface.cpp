#include "VstInstInterface.h"

#include <mutex>

namespace
{
// Hosts may build and close instances on several threads at once; the count
// and the first- and last-instance work are one step under this lock.
std::mutex sVerrouInstances;
int sNbInstance = 0;
int sDemarrages = 0;
int sArrets = 0;

// The process-wide services the instances share. The preset tree, the
// preferences store and the GUI toolkit start and stop here once they exist;
// today only the bookkeeping is.
void DemarreServices()
{
    ++sDemarrages;
}

void ArreteServices()
{
    ++sArrets;
}
} // namespace

VstInstInterface::VstInstInterface() : nrpn_(this)
{
    std::lock_guard<std::mutex> verrou(sVerrouInstances);
    if (sNbInstance == 0)
        DemarreServices();
    ++sNbInstance;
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
