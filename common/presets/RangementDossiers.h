#pragma once

class PluginSpecific;

// Puts the preset folders in order before a scan reads them, after a
// process was killed in the middle of a change or something else than the
// library wrote into them:
//  - a symbolic link anywhere in the library is moved to the quarantine
//    folder, as a stray file is: the library never reaches outside the data
//    root through one;
//  - the hidden rest of an unfinished import goes to the quarantine folder,
//    the hidden rest of a delete is removed;
//  - temporary siblings of files whose write was killed ("Parametres.Ab12Cd",
//    "Pads.kpt.x9Y8z7") go to the quarantine folder once they are old enough
//    that no live write can still own them;
//  - a bank folder that holds something but lost its name file gets the
//    name the folder repair gives (Default_Bank): the scan would stop there;
//  - numbered folders with a gap between them are renumbered in order (a
//    delete killed before its renumbering), since the scan stops at the
//    first gap.
// The caller holds the data root's lock. True when anything was moved.
namespace RangementDossiers
{
// A write finishes in far less; a younger temporary file may belong to a
// process writing a patch file or a bank file right now.
constexpr int kAgeMinimalTemporaireS = 60;

bool Range(const PluginSpecific* names);
} // namespace RangementDossiers
