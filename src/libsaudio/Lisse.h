#pragma once
#include <cmath>

// A setting of an output-bus effect that glides towards its target. Kept in
// double: in single precision a glide stalls short of its target (a dry gain
// at 0.999996) or creeps into the subnormal range when the target is 0.
struct Lisse
{
    double courant = 0.0;  // value in use
    double cible = 0.0;    // value last commanded
};

inline Lisse& EnLisse(Lisse& l) { return l; }
inline Lisse& EnLisse(Lisse* l) { return *l; }
inline const Lisse& EnLisse(const Lisse& l) { return l; }
inline const Lisse& EnLisse(const Lisse* l) { return *l; }

// One glide step of settings that move together (held by value or by
// address): each moves the fraction c of its distance to its target, until
// every one is within `tolerance` of its target; then all take their targets
// at once, so that none creeps on for ever.
template <class Groupe>
void GlisseEnsemble(Groupe& groupe, double c, double tolerance)
{
    bool proches = true;
    for (auto& l : groupe)
        proches = proches && std::fabs(EnLisse(l).courant - EnLisse(l).cible) < tolerance;
    for (auto& l : groupe)
    {
        Lisse& x = EnLisse(l);
        x.courant = proches ? x.cible : x.courant - (x.courant - x.cible) * c;
    }
}

// True when every setting of the group sits on its target: a glide step then
// changes nothing until a new target comes.
template <class Groupe>
bool EnsembleArrive(const Groupe& groupe)
{
    for (const auto& l : groupe)
        if (EnLisse(l).courant != EnLisse(l).cible)
            return false;
    return true;
}
