/*
 * Works out where each control of the three pages stands, in page pixels. The design page is
 * walked group by group, then member by member, then line by line, so one member's lines come out
 * together before the next member's. Each member takes its x from the line's own abscissa table if
 * it has one, or else from a start and a step. Its size comes from its place or from its style's
 * table. The sequencer and keyboard pages hand over to their ChaqueZone helpers, and each zone is
 * turned into a rectangle.
 */
#include "ZonesPages.h"

namespace zonesPages
{
namespace
{
using namespace inventaireConception;

// A width given on the place wins, and its height is taken with it. Otherwise the size comes from
// the line's style table. A table matched by no case gives a 0 × 0 size.
juce::Point<int> TailleConception(const Ligne& l)
{
    const Position& p = l.position;
    if (p.largeur > 0)
        return {p.largeur, p.hauteur};
    switch (l.style.table)
    {
    case Table::Bouton:
        return {kStylesBoutons[l.style.numero].largeur, kStylesBoutons[l.style.numero].hauteur};
    case Table::Interrupteur:
        return {kStylesInterrupteurs[l.style.numero].largeur, kStylesInterrupteurs[l.style.numero].hauteur};
    case Table::Lampe:
        return {kStyleLampe.largeur, kStyleLampe.hauteur};
    case Table::Selecteur:
        return {kStyleSelecteur.largeur, kStyleSelecteur.hauteur};
    case Table::InterrupteurPartage:
        return {stylesPartages::kSwitchLooks[l.style.numero].width, stylesPartages::kSwitchLooks[l.style.numero].height};
    case Table::Jack:
        return {stylesPartages::kJackLooks[l.style.numero].size, stylesPartages::kJackLooks[l.style.numero].size};
    }
    return {};
}

R Rectangle(const PageRows::Zone& z)
{
    return {z.x, z.y, z.size.width, z.size.height};
}
} // namespace

R ZoneConception(const Ligne& l, int membre)
{
    // The abscissa table wins over the step. With position.x 10, pasAbscisse 30 and member 2, x is
    // 70. Every member shares the line's y.
    const int x = l.abscisses != nullptr ? l.abscisses[membre] : l.position.x + membre * l.pasAbscisse;
    const juce::Point<int> taille = TailleConception(l);
    return {x, l.position.y, taille.x, taille.y};
}

std::vector<R> Conception()
{
    std::vector<R> zones;
    // Lines whose position is not placed give no zone.
    for (int g = 0; g < kNbrGroupes; ++g)
        for (int m = 0; m < kGroupes[g].membres; ++m)
            for (int i = 0; i < kGroupes[g].nbrLignes; ++i)
                if (kGroupes[g].lignes[i].position.placee)
                    zones.push_back(ZoneConception(kGroupes[g].lignes[i], m));
    return zones;
}

std::vector<R> Sequenceur()
{
    std::vector<R> zones;
    // The effect passed with each zone plays no part here.
    ChaqueZoneSequenceur([&](const PageRows::Zone& z, inventaireSequenceur::Effet) { zones.push_back(Rectangle(z)); });
    return zones;
}

std::vector<R> Clavier()
{
    std::vector<R> zones;
    ChaqueZoneClavier([&](const PageRows::Zone& z) { zones.push_back(Rectangle(z)); });
    return zones;
}
} // namespace zonesPages
