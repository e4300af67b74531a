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
    Touches, // keyboard keys: a light key face with a dark edge
    Icone    // a small symbol on a keyed (pure green) background
};

struct EntreeManifeste
{
    int id;
    int largeur;
    int hauteurImage; // of one frame
    int images;       // frames, stacked downwards
    Motif motif;
};

constexpr EntreeManifeste kManifeste[] = {
    // Sequencer page and racks.
    {2004, 90, 296, 1, Motif::Plaque},
    {2005, 90, 296, 1, Motif::Plaque},
    {2511, 115, 237, 1, Motif::Plaque},
    // Toolbar.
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
    // On-screen keyboard.
    {7000, 21, 122, 2, Motif::Touches},
    {7001, 21, 122, 3, Motif::Touches},
    {7002, 20, 122, 3, Motif::Touches},
    {7003, 21, 48, 3, Motif::Touches},
    {7004, 21, 48, 3, Motif::Touches},
    {7005, 21, 122, 3, Motif::Touches},
    {7006, 21, 48, 3, Motif::Touches},
    {7007, 21, 48, 3, Motif::Touches},
    {7008, 21, 48, 3, Motif::Touches},
    {7009, 19, 73, 2, Motif::Touches},
    {7010, 776, 122, 1, Motif::Plaque},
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
