#pragma once
#include <juce_graphics/juce_graphics.h>

#include <string>

// Compares a rendered image with its stored reference, with the tolerance
// every screen check of the editor uses: at least 99.5 % of the pixels
// within 16 on every channel, and a mean channel difference of at most 1.0.
// A failure writes the actual image and a difference image beside the test
// run. With KORVANE_UPDATE_REFERENCES=1 in the environment the actual image
// becomes the reference instead (tools/update-references.sh).
struct ComparaisonImage
{
    static constexpr int kEcartCanalMax = 16;
    static constexpr double kPartProchesMin = 0.995;
    static constexpr double kEcartMoyenMax = 1.0;

    bool conforme = false;
    double partProches = 0.0; // share of pixels within kEcartCanalMax
    double ecartMoyen = 0.0;  // mean channel difference over all pixels
    std::string message;

    // `reference`: the stored PNG; `sortieEchecs`: a folder for the images a
    // failure leaves behind.
    static ComparaisonImage Compare(const juce::Image& actuelle, const std::string& reference,
                                    const std::string& sortieEchecs);
};
