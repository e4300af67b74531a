#pragma once
#include <string>

// korvane-hote PLUGIN.so --gui SECONDS [--grab FILE.ppm]: opens the plug-in's
// editor in a window of our own, idles it for SECONDS, and writes what the
// window shows at the end, with the CPU time per second the settled editor
// costs. Returns the process's exit status.
int ModeFenetre(const std::string& greffon, int argc, char** argv);
