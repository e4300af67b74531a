#include "OldMidiTemplate.h"

#include <cstdio>
#include <memory>
#include <stdexcept>

#include <juce_core/juce_core.h>

#include "CCPFileIO.h"
#include "ControlKey.h"
#include "ControlMapClient.h"

void OldMidiTemplate::Import(juce::PropertySet& preferences, const char* importedKey, const TemplateOpener& open,
                             ControlMapClient& client, const ParameterLookup& lookup, const char* configName)
{
    if (preferences.getBoolValue(importedKey, false))
        return;
    // Attempted once, whatever comes of it.
    preferences.setValue(importedKey, true);
    std::unique_ptr<CCPFileIO> file(open());
    if (file == nullptr)
        return;
    try
    {
        client.create(configName);
    }
    catch (const std::runtime_error&)
    {
        // Without its own configuration the import would write into whatever
        // map the instance plays through; it is skipped instead.
        file->Close();
        return;
    }
    ReadAssignments(*file, client, lookup);
    client.save();
    file->Close();
}

void OldMidiTemplate::ReadAssignments(CCPFileIO& file, ControlMapClient& client, const ParameterLookup& lookup)
{
    for (;;)
    {
        char name[kNameBufferSize] = {};
        if (file.ScanString(name, sizeof name) != CCPFileIO::kOk)
            return;
        long index = -1;
        const long jack = lookup(name, &index);
        long number = 0;
        if (file.ScanLong(&number) != CCPFileIO::kOk)
            return;
        if (jack >= 0 || index < 0 || number < 0 || number > kHighestNumber)
            continue;
        // The template stores an NRPN number plus 128, which is the form in
        // which live NRPN messages reach the maps: kept as it stands, the
        // binding answers the NRPN the template named.
        client.assign(number < ControlKeys::kNrpnOffset ? cc : nrpn, int(number), int(index));
    }
}

int OldMidiTemplate::Write(CCPFileIO* file, const int64_t* controllers, const ParameterName& nameOf)
{
    if (file == nullptr)
        return 1;
    for (int index = 0; index < ControlKeys::kLearnableParameterCount; ++index)
    {
        std::string name;
        if (!nameOf(index, name) || name.empty())
            continue;
        char line[96];
        const int length = std::snprintf(line, sizeof line, kLineFormat, name.c_str(), int(controllers[index]));
        if (length > 0 && length < int(sizeof line))
            file->Write(line, 1, length);
    }
    file->Close();
    return 0;
}
