#pragma once
#include <vector>

// A band-limited unit step sampled at P points per output sample, used by the
// oscillator to replace each jump of its naive waveforms. Index T/2 (integer
// division) is the point aligned with the jump. The three tables are built once
// per process on first use and never change afterwards, so every oscillator of
// every instance may read them from any thread.
class TableCreneau
{
public:
    long pointsParEch = 0;       // P: table points per output sample
    long longueur = 0;           // T: number of points
    long echCouverts = 0;        // S = T div P: whole samples the step spans
    std::vector<float> valeurs;  // T points, from about 0 to about 1

    static const TableCreneau& sCreneau44();  // rates up to 44100 Hz
    static const TableCreneau& sCreneau48();  // above 44100, up to 48000 Hz
    static const TableCreneau& sCreneau96();  // above 48000 Hz
    // The table for a sample rate in Hz.
    static const TableCreneau& PourFrequence(double sampleRate);

    // Shape of a step: a sinc low-pass kernel under a Gaussian window,
    // integrated and scaled so that the last point is `valeurFinale`.
    struct Forme
    {
        long pointsParEch;    // P
        long longueur;        // T
        double coupure;       // cut-off of the sinc, in cycles per output sample
        double centre;        // point where the sinc is centred
        double centreFenetre; // point where the window is centred
        double largeurFenetre;// window standard deviation, in output samples
        double valeurFinale;  // value of the last point
    };
    static TableCreneau Construit(const Forme& forme);
};
