#include "CBitmapResources.h"

namespace VSTGUI
{
int CBitmapResources::chargements_ = 0;

std::map<int, CBitmapResources::Donnee>& CBitmapResources::Table()
{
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
    Table()[id] = Donnee{png, taille, {}};
}

void CBitmapResources::Enregistre(int id, const juce::Image& image)
{
    std::lock_guard<std::mutex> garde(Verrou());
    Table()[id] = Donnee{nullptr, 0, image};
}

juce::Image CBitmapResources::Charge(int id)
{
    std::lock_guard<std::mutex> garde(Verrou());
    auto trouve = Table().find(id);
    if (trouve == Table().end())
        return {};
    ++chargements_;
    const Donnee& d = trouve->second;
    if (d.image.isValid())
        return d.image.createCopy();
    if (d.png == nullptr)
        return {};
    return juce::ImageFileFormat::loadFrom(d.png, d.taille).convertedToFormat(juce::Image::ARGB);
}

int CBitmapResources::NbrChargements()
{
    std::lock_guard<std::mutex> garde(Verrou());
    return chargements_;
}
} // namespace VSTGUI
