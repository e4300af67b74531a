/*
 * Keeps a process-wide table from image number to either PNG bytes or a ready image, and turns
 * entries into images on request. The table is filled by Enregistre, or lazily from the
 * compiled-in list. One mutex guards both the table and the load counter, and Charge holds it
 * through lookup and decoding.
 */
#include "CBitmapResources.h"

#include <cstdio>
#include <cstring>

#include "BitmapsEmbarquees.h"

namespace VSTGUI
{
int CBitmapResources::chargements_ = 0;

std::map<int, CBitmapResources::Donnee>& CBitmapResources::Table()
{
    // A function-local static is built on first use, so a registration from another static
    // initialiser still finds the map constructed.
    static std::map<int, Donnee> table;
    return table;
}

std::mutex& CBitmapResources::Verrou()
{
    static std::mutex verrou;
    return verrou;
}

void CBitmapResources::Enregistre(int id, const void* png, std::size_t taille)
{
    std::lock_guard<std::mutex> garde(Verrou());
    // Registering an id again replaces its entry, so the later call wins.
    Table()[id] = Donnee{png, taille, {}};
}

void CBitmapResources::Enregistre(int id, const juce::Image& image)
{
    std::lock_guard<std::mutex> garde(Verrou());
    Table()[id] = Donnee{nullptr, 0, image};
}

namespace
{
const BitmapEmbarquee* Embarquee(int id)
{
    char nom[32];
    // Id 42, for example, gives "bmp00042", which a linear scan compares against every carried
    // name.
    std::snprintf(nom, sizeof nom, "bmp%05d", id);
    for (int i = 0; i < kNbrBitmapsEmbarquees; ++i)
        if (std::strcmp(kBitmapsEmbarquees[i].nom, nom) == 0)
            return &kBitmapsEmbarquees[i];
    return nullptr;
}
} // namespace

juce::Image CBitmapResources::Charge(int id)
{
    std::lock_guard<std::mutex> garde(Verrou());
    auto trouve = Table().find(id);
    if (trouve == Table().end())
    {
        if (const BitmapEmbarquee* e = Embarquee(id))
            trouve = Table().emplace(id, Donnee{e->png, e->taille, {}}).first;
        else
            return {};
    }
    ++chargements_;
    const Donnee& d = trouve->second;
    if (d.image.isValid())
        return d.image.createCopy();
    if (d.png == nullptr)
        return {};
    // Decoded anew on each call and converted to ARGB.
    return juce::ImageFileFormat::loadFrom(d.png, d.taille).convertedToFormat(juce::Image::ARGB);
}

int CBitmapResources::NbrChargements()
{
    std::lock_guard<std::mutex> garde(Verrou());
    return chargements_;
}
} // namespace VSTGUI
