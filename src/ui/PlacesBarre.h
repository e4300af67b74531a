#pragma once
// Where each control of the toolbar stands, in the strip's pixels, from left
// to right as the strip shows them (the page and size buttons last).
namespace placesBarre
{
struct Bords
{
    int left;
    int top;
    int right;
    int bottom;
};

enum Place
{
    kSave,
    kSaveAs,
    kBrowse,
    kBankName,
    kBankMenu,
    kSubBankName,
    kSubBankMenu,
    kPresetName,
    kPrevious,
    kNext,
    kImport,
    kExport,
    kMidiChannel,
    kMidiLamp,
    kCableFilterMenu,
    kTension,
    kNewton,
    kFirstEffect,
    kLearnButton,
    kLearnMenu,
    kPage1,
    kPage2,
    kPage3,
    kPage4,
    kSizeDown,
    kSizeUp,
    kNbrPlaces,
};

constexpr Bords kPlaces[kNbrPlaces] = {
    {3, 1, 33, 23},      // save
    {34, 1, 64, 23},     // save as
    {77, 3, 87, 20},     // the library's menu
    {87, 3, 180, 20},    // bank name
    {190, 3, 200, 20},   // bank menu
    {200, 3, 293, 20},   // sub-bank name
    {302, 3, 312, 20},   // sub-bank menu
    {312, 3, 405, 20},   // preset name
    {411, 3, 426, 11},   // previous preset
    {411, 11, 426, 20},  // next preset
    {438, 1, 468, 23},   // import
    {469, 1, 499, 23},   // export
    {534, 3, 557, 19},   // MIDI channel
    {562, 6, 572, 16},   // MIDI lamp
    {618, 7, 633, 16},   // cable filter menu
    {634, 13, 677, 23},  // cable tension
    {678, 1, 701, 23},   // cable Newton
    {710, 1, 747, 23},   // the first effect switch; the others follow
    {827, 0, 861, 24},   // learn button
    {861, 0, 873, 24},   // learn menu
    {877, 1, 907, 23},   // page 1
    {907, 1, 936, 23},   // page 2
    {936, 1, 965, 23},   // page 3
    {966, 1, 995, 23},   // page 4
    {995, 0, 1014, 11},  // window smaller
    {995, 11, 1014, 22}, // window larger
};
// The effect switches stand side by side, this far apart.
constexpr int kEffectPitch = 37;
// The tension handle's travel, in strip pixels.
constexpr int kTensionMin = 634;
constexpr int kTensionMax = 667;
} // namespace placesBarre
