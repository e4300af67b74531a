/*
 * Takes the product folder and first-record names as given, sets the other file and folder names
 * to fixed values, and leaves the remaining fields at their declared defaults.
 */
#include "PluginSpecific.h"

#include <utility>

PluginSpecific::PluginSpecific(std::string folder, std::string firstChunk)
    : folderName(std::move(folder)),
      saveFolder("save"),
      defaultName("default"),
      controlMidiFile("save/controlMidi"),
      controlFolder("control"),
      separator("/"),
      treeFileName("kptt.dat"),
      sessionFileName("session.dat"),
      runningPrefix("running"),
      modifiedPrefix("modified"),
      firstChunkName(std::move(firstChunk))
{
}
