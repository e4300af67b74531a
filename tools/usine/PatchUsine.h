#pragma once
#include <vector>

class CKorvaner;

// The factory patches, each set through the plug-in's parameter road over
// the default patch, with a name that keeps the bank's order (the tree sorts
// presets by name, and the first one is what a new instance plays).
namespace PatchUsine
{
struct Patch
{
    const char* nom;
    void (*regle)(CKorvaner& k);
};

const std::vector<Patch>& Liste();
}  // namespace PatchUsine
