#pragma once
#include <memory>

#include <juce_graphics/juce_graphics.h>

#include "CViewContainer.h"

namespace VSTGUI
{
// The root of an editor's views. Headless, it paints into an image and
// takes events that tests inject; the embedded window (in the host's
// window) shows the same image.
class CFrameFenetre;

class CFrame : public CViewContainer
{
public:
    CFrame(const CRect& size, void* systemWindow = nullptr);
    ~CFrame() override;

    CFrame* estCadre() const override { return const_cast<CFrame*>(this); }
    void* getSystemWindow() const { return systemWindow_; }

    bool setSize(CCoord width, CCoord height);
    // Paints every view into the frame's image (all of it, or only dirty
    // views) and returns it.
    const juce::Image& dessine(bool tout = true);
    const juce::Image& image() const { return image_; }
    // The GUI thread's idle: repaints what is dirty, and shows it in the
    // host's window when embedded.
    void idle();
    bool estEmbarque() const { return fenetre_ != nullptr; }

private:
    void* systemWindow_;
    std::unique_ptr<CFrameFenetre> fenetre_;
    juce::Image image_;
};
} // namespace VSTGUI
