#pragma once
#include <string>
#include <vector>

class PluginSpecific;

// Renames numbered folders of one folder into new numbers (a sort, a closed
// gap) so that a process killed at any point leaves a state the next process
// to take the data root's lock completes or undoes. The moves go through
// bare-number names in two passes, so that no folder is renamed onto one
// that has not moved yet; a small journal in the data root names them and
// the pass in progress:
//   phase (1 or 2), folder, prefix, count, then one "from to" line per move.
// A journal of the first pass is undone (every folder back to its old name),
// one of the second finished. The journal is written by the file layer's
// replace, so it is either whole or absent.
namespace Renumerotation
{
constexpr const char* kJournal = "renumerotation";

struct Deplacement
{
    std::string depuis; // the folder's present name, e.g. "P3"
    int vers = 0;       // its new number: it ends as prefix + vers
};

// Applies the moves to the root-relative folder. 0, or the file layer's
// failure status after the moves done so far were undone.
int Applique(const PluginSpecific* names, const std::string& folder, const char* prefix,
             const std::vector<Deplacement>& moves);

// The moves that bring the folders prefix + anciens[i] to prefix + i, for a
// list whose item i was numbered anciens[i]; applied as above.
int RenumeroteListe(const PluginSpecific* names, const std::string& folder, const char* prefix,
                    const std::vector<int>& anciens);

// Finishes or undoes what a journal left behind; true when there was one.
// The caller holds the data root's lock.
bool Reprend(const PluginSpecific* names);
} // namespace Renumerotation
