#pragma once
// Every image the editor loads by number, with the size the widgets that
// draw it expect: width, height of one frame, and the number of frames
// stacked vertically. The generator draws exactly these; the tests load
// each one back and check it.
namespace bitmaps
{
enum class Motif
{
    Plaque,  // a plain panel or button face
    ToucheBlanche, // a white key, whole or its lower part: rest, held, held by a held neighbour
    ToucheNoire,   // a black key: rest, held
    FondClavier,   // the keyboard's background: upper parts of the white keys, black keys at rest
    Icone,   // a small symbol on a keyed (pure green) background
    Bouton,  // a knob strip: a dial whose pointer sweeps the style's arc
    Molette  // a wheel strip: a ridge moving from the bottom to the top
};

// The arc a knob covers by default, in radians: 0 straight below the
// centre, growing clockwise on screen.
constexpr float kArcDebutDefaut = 0.5233333f;
constexpr float kArcFinDefaut = 5.7566667f;
// The pivot at the middle of the frame.
constexpr int kCentreMilieu = -1;

struct EntreeManifeste
{
    int id;
    int largeur;
    int hauteurImage; // of one frame
    int images;       // frames, stacked downwards
    Motif motif;
    // Knob strips only: the arc swept from the first frame to the last,
    // and the pivot.
    float arcDebut = kArcDebutDefaut;
    float arcFin = kArcFinDefaut;
    int centreX = kCentreMilieu;
    int centreY = kCentreMilieu;
};

constexpr EntreeManifeste kManifeste[] = {
    // Sequencer page and racks.
    {2004, 90, 296, 1, Motif::Plaque},
    {2005, 90, 296, 1, Motif::Plaque},
    {2511, 115, 237, 1, Motif::Plaque},
    // Editor window: content panel and toolbar backgrounds.
    {2003, 1016, 1360, 1, Motif::Plaque},
    {9100, 1016, 24, 1, Motif::Plaque},
    // Module panels, one unit: backgrounds and title strips.
    {2505, 55, 237, 1, Motif::Plaque},
    {2508, 55, 237, 1, Motif::Plaque},
    {2509, 55, 237, 1, Motif::Plaque},
    {2510, 55, 237, 1, Motif::Plaque},
    {2512, 55, 237, 1, Motif::Plaque},
    {2513, 55, 237, 1, Motif::Plaque},
    {2514, 55, 237, 1, Motif::Plaque},
    {2604, 55, 8, 1, Motif::Plaque},
    {2605, 55, 8, 1, Motif::Plaque},
    {2606, 55, 8, 1, Motif::Plaque},
    {2607, 55, 8, 1, Motif::Plaque},
    {2608, 55, 8, 1, Motif::Plaque},
    {2609, 55, 8, 1, Motif::Plaque},
    {2610, 55, 8, 1, Motif::Plaque},
    {2611, 55, 8, 1, Motif::Plaque},
    {2612, 55, 8, 1, Motif::Plaque},
    {2613, 55, 8, 1, Motif::Plaque},
    {2614, 55, 8, 1, Motif::Plaque},
    {2615, 55, 8, 1, Motif::Plaque},
    // Module panels, two units: backgrounds (the filter's by type) and the
    // filters' title strips.
    {2500, 115, 237, 1, Motif::Plaque},
    {2501, 115, 237, 1, Motif::Plaque},
    {2502, 115, 237, 1, Motif::Plaque},
    {2503, 115, 237, 1, Motif::Plaque},
    {2504, 115, 237, 1, Motif::Plaque},
    {2506, 115, 237, 1, Motif::Plaque},
    {2507, 115, 237, 1, Motif::Plaque},
    {2600, 33, 5, 1, Motif::Plaque},
    {2601, 33, 5, 1, Motif::Plaque},
    {2602, 33, 5, 1, Motif::Plaque},
    // Knob strips of the shared styles, the pages and the module panels.
    {6000, 23, 75, 64, Motif::Molette},
    {6001, 44, 42, 64, Motif::Bouton},
    {6003, 46, 45, 64, Motif::Bouton, 1.0472f, 5.2360f},
    {6004, 44, 45, 64, Motif::Bouton},
    {6005, 27, 24, 64, Motif::Bouton},
    {6010, 52, 51, 64, Motif::Bouton},
    {6011, 50, 50, 64, Motif::Bouton},
    {6012, 53, 41, 6, Motif::Bouton, 1.57f, 4.71f},
    {6020, 49, 44, 64, Motif::Bouton},
    {6021, 44, 42, 64, Motif::Bouton},
    {6022, 49, 43, 64, Motif::Bouton},
    {6023, 44, 39, 64, Motif::Bouton},
    {6024, 26, 25, 64, Motif::Bouton, 0.9425f, 5.3407f, 10, 9},
    {6030, 46, 46, 64, Motif::Bouton},
    {6040, 44, 42, 64, Motif::Bouton},
    {6041, 46, 44, 3, Motif::Bouton, 2.6179938f, 3.6651914f},
    {6050, 54, 52, 64, Motif::Bouton},
    {6052, 46, 44, 7, Motif::Bouton},
    {6053, 46, 44, 2, Motif::Bouton},
    {6100, 95, 95, 64, Motif::Bouton},
    {6101, 62, 50, 5, Motif::Bouton},
    {6102, 46, 44, 2, Motif::Bouton},
    {6103, 18, 11, 5, Motif::Bouton},
    // Switches and lamps, a frame per position.
    {4000, 40, 29, 2, Motif::Plaque},
    {4001, 40, 29, 2, Motif::Plaque},
    {4002, 40, 29, 2, Motif::Plaque},
    {4003, 54, 27, 3, Motif::Plaque},
    {4004, 44, 26, 3, Motif::Plaque},
    {4005, 30, 15, 2, Motif::Plaque},
    {4006, 22, 29, 2, Motif::Plaque},
    {4007, 44, 31, 3, Motif::Plaque},
    {4008, 30, 14, 2, Motif::Plaque},
    {4011, 21, 21, 2, Motif::Plaque},
    {4012, 21, 21, 2, Motif::Plaque},
    {4013, 29, 24, 2, Motif::Plaque},
    {4014, 15, 15, 2, Motif::Plaque},
    {4015, 15, 15, 2, Motif::Plaque},
    {4016, 15, 15, 2, Motif::Plaque},
    {4017, 32, 33, 2, Motif::Plaque},
    {4018, 34, 34, 3, Motif::Plaque},
    {4019, 31, 34, 3, Motif::Plaque},
    {5000, 18, 17, 2, Motif::Icone},
    {5001, 17, 15, 2, Motif::Icone},
    // Selects and displays.
    {4020, 18, 11, 1, Motif::Plaque},
    {4021, 22, 11, 1, Motif::Plaque},
    {4023, 65, 11, 1, Motif::Plaque},
    // Slider handle; joystick back, cursor (a 9 x 9 grid of views) and stick.
    {3001, 26, 15, 1, Motif::Icone},
    {8000, 84, 81, 1, Motif::Plaque},
    {8001, 22, 19, 81, Motif::Icone},
    {8002, 5, 57, 1, Motif::Plaque},
    // Cable jacks: plain, trigger and sync with a connected frame, and the
    // modulation input's amount ring.
    {9000, 19, 19, 1, Motif::Icone},
    {9001, 21, 21, 2, Motif::Icone},
    {9002, 20, 20, 64, Motif::Icone},
    {9003, 21, 21, 2, Motif::Icone},
    // Toolbar.
    {9101, 30, 22, 2, Motif::Plaque},
    {9104, 93, 17, 1, Motif::Plaque},
    {9105, 30, 22, 2, Motif::Plaque},
    {9108, 23, 16, 1, Motif::Plaque},
    {9120, 30, 22, 2, Motif::Plaque},
    {9125, 19, 11, 2, Motif::Plaque},
    {9126, 19, 11, 2, Motif::Plaque},
    {9147, 23, 22, 2, Motif::Plaque},
    {9200, 37, 22, 2, Motif::Plaque},
    {9201, 37, 22, 2, Motif::Plaque},
    {9202, 37, 22, 2, Motif::Plaque},
    {9300, 10, 10, 2, Motif::Icone},
    {9102, 30, 22, 1, Motif::Plaque},
    {9103, 10, 17, 1, Motif::Icone},
    {9106, 30, 22, 1, Motif::Plaque},
    {9121, 29, 22, 2, Motif::Plaque},
    {9122, 29, 22, 2, Motif::Plaque},
    {9123, 29, 22, 2, Motif::Plaque},
    {9130, 10, 10, 1, Motif::Icone},
    {9131, 43, 10, 1, Motif::Plaque},
    {9302, 15, 8, 2, Motif::Icone},
    {9303, 15, 9, 2, Motif::Icone},
    {11900, 15, 9, 1, Motif::Icone},
    {11901, 15, 9, 1, Motif::Icone},
    // Cable-filter menu entries, off and on.
    {11000, 16, 16, 1, Motif::Icone},
    {11001, 16, 16, 1, Motif::Icone},
    {11100, 16, 16, 1, Motif::Icone},
    {11101, 16, 16, 1, Motif::Icone},
    {11200, 16, 16, 1, Motif::Icone},
    {11201, 16, 16, 1, Motif::Icone},
    {11300, 16, 16, 1, Motif::Icone},
    {11301, 16, 16, 1, Motif::Icone},
    {11400, 16, 16, 1, Motif::Icone},
    {11401, 16, 16, 1, Motif::Icone},
    {11500, 16, 16, 1, Motif::Icone},
    {11501, 16, 16, 1, Motif::Icone},
    // On-screen keyboard.
    {7000, 21, 122, 2, Motif::ToucheBlanche},
    {7001, 21, 122, 3, Motif::ToucheBlanche},
    {7002, 20, 122, 3, Motif::ToucheBlanche},
    {7003, 21, 48, 3, Motif::ToucheBlanche},
    {7004, 21, 48, 3, Motif::ToucheBlanche},
    {7005, 21, 122, 3, Motif::ToucheBlanche},
    {7006, 21, 48, 3, Motif::ToucheBlanche},
    {7007, 21, 48, 3, Motif::ToucheBlanche},
    {7008, 21, 48, 3, Motif::ToucheBlanche},
    {7009, 19, 73, 2, Motif::ToucheNoire},
    {7010, 776, 122, 1, Motif::FondClavier},
    // MIDI-learn window.
    {99000, 11, 7, 1, Motif::Plaque},
    {99001, 22, 61, 1, Motif::Plaque},
    {99002, 64, 20, 2, Motif::Plaque},
    {99003, 13, 13, 2, Motif::Icone},
    {99004, 13, 13, 1, Motif::Icone},
    {99005, 280, 114, 1, Motif::Plaque},
    {99006, 91, 21, 1, Motif::Plaque},
    // Learn menu support in the toolbar.
    {99100, 12, 24, 1, Motif::Icone},
    {99101, 12, 24, 1, Motif::Icone},
    {99102, 34, 24, 2, Motif::Plaque},
};
} // namespace bitmaps
