#pragma once
#include <juce_graphics/juce_graphics.h>

#include <string>
#include <vector>

// Compares a rendered image with its stored reference. The whole picture
// must have at least 99.5 % of its pixels within 16 on every channel and a
// mean channel difference of at most 1.0. A share of the whole cannot see
// one knob go missing among a hundred, so each region handed in (a
// control's rectangle) must also match on its own. A failure writes the
// actual image and a difference image beside the test run. With
// KORVANE_UPDATE_REFERENCES=1 in the environment the actual image becomes
// the reference instead (tools/update-references.sh).
struct ComparaisonImage
{
    static constexpr int kEcartCanalMax = 16;
    static constexpr double kPartProchesMin = 0.995;
    static constexpr double kEcartMoyenMax = 1.0;
    // A region passes with at most this share of its pixels far, and at
    // most kPixelsEloignesMin of them in a small one: a pointer turned by
    // 10 degrees on the smallest knob moves more pixels than that.
    static constexpr double kPartEloigneesRegionMax = 0.005;
    static constexpr int kPixelsEloignesMin = 2;

    // A named rectangle of the image, in its pixels.
    struct Region
    {
        std::string nom;
        juce::Rectangle<int> zone;
    };

    bool conforme = false;
    double partProches = 0.0; // share of pixels within kEcartCanalMax
    double ecartMoyen = 0.0;  // mean channel difference over all pixels
    std::vector<std::string> regionsDifferentes; // names of the regions that failed
    std::string message;

    // `reference`: the stored PNG; `sortieEchecs`: a folder for the images a
    // failure leaves behind; `regions`: rectangles that must each match.
    static ComparaisonImage Compare(const juce::Image& actuelle, const std::string& reference,
                                    const std::string& sortieEchecs, const std::vector<Region>& regions = {});
};
