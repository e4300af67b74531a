#pragma once
#include <cstddef>
#include <map>
#include <mutex>

#include <juce_graphics/juce_graphics.h>

namespace VSTGUI
{
// The images the plug-in carries, named "bmp%05d" by their number: PNG data
// compiled into the plug-in, decoded on demand. Editors of several
// instances may load at once, so the table is guarded.
class CBitmapResources
{
public:
    // PNG data living as long as the process (compiled-in arrays).
    static void Enregistre(int id, const void* png, std::size_t taille);
    // A ready image, for tests and generated content.
    static void Enregistre(int id, const juce::Image& image);
    // The image of `id`; invalid (0 x 0) when there is none or it does not
    // decode.
    static juce::Image Charge(int id);
    // How many times an image was decoded or handed out: tests see reloads.
    static int NbrChargements();

private:
    struct Donnee
    {
        const void* png = nullptr;
        std::size_t taille = 0;
        juce::Image image;
    };
    static std::map<int, Donnee>& Table();
    static std::mutex& Verrou();
    static int chargements_;
};
} // namespace VSTGUI
