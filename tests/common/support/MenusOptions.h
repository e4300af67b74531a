#pragma once
// Reading an option menu the way a player sees it: its entries' titles, and
// the submenu reached through a path of titles.
#include <string>
#include <vector>

#include "COptionMenu.h"

using Titres = std::vector<std::string>;

inline Titres TitresDe(const VSTGUI::COptionMenu* m)
{
    Titres t;
    for (long i = 0; m != nullptr && i < m->getNbEntries(); ++i)
        t.push_back(m->getEntry(i)->getTitle());
    return t;
}

// The submenu of `menu` under `chemin`, e.g. {"Connect", "Oscillator"};
// null when a title on the way is missing.
inline VSTGUI::COptionMenu* Sous(VSTGUI::COptionMenu* menu, const Titres& chemin)
{
    for (const std::string& titre : chemin)
    {
        VSTGUI::COptionMenu* suivant = nullptr;
        for (long i = 0; menu != nullptr && i < menu->getNbEntries(); ++i)
            if (menu->getEntry(i)->getTitle() == titre)
                suivant = menu->getSubMenu(i);
        menu = suivant;
    }
    return menu;
}
