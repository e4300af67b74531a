#pragma once
#include <string>
#include <vector>

// The faces of the rack modules as data: for each module, its background,
// title strip, the names it registers its jacks under, and one row per
// control or jack with its binding, look and place. The rack's lists of what
// a module unplugs are read from the same rows, so the panel and the model
// never disagree about a module's jacks.
class ModuleFaces
{
public:
    // What a row builds.
    enum Kind
    {
        kKnob,
        kSwitch, // added to the panel only, not listed
        kLamp,   // likewise
        kInput,
        kModulationInput,
        kOutput,
    };
    // Knob, switch and lamp looks the module makes itself; any other style
    // number is one of the editor's shared styles of that kind.
    static constexpr int kOwnStyleA = -1;
    static constexpr int kOwnStyleB = -2;
    // A jack registered with the connection manager but never shown.
    static constexpr int kHidden = -1;
    static constexpr int kNoFlavor = 0;
    static constexpr int kNoTitle = 0;

    struct Row
    {
        Kind kind;
        int number; // parameter, connection parameter or output number of module 0
        int stride; // added for each further module of the kind
        int amount; // a modulation input's amount parameter of module 0
        int amountStride;
        const char* name; // the jack's name or the knob's role
        int style;
        int x;
        int y;
        int jackKind = 1; // signal jack 1, trigger jack 2
        int flavor = kNoFlavor;
        bool registered = true; // listed in the connection menus
        // The bound parameter or jack number of module `i`.
        int Number(int i) const { return number + stride * i; }
        int Amount(int i) const { return amount + amountStride * i; }
        bool IsJack() const { return kind == kInput || kind == kModulationInput || kind == kOutput; }
        bool IsInput() const { return kind == kInput || kind == kModulationInput; }
    };

    struct Face
    {
        int background;
        int title;       // bitmap of module 0, kNoTitle when none
        bool numbered;   // categories and titles are per module index
        const char* inputCategory;
        const char* outputCategory;
        std::vector<Row> rows;
        int Title(int i) const { return title == kNoTitle ? kNoTitle : title + i; }
        // The category of module `i`: numbered ones end with i + 1.
        std::string Category(const char* base, int i) const;
    };

    enum Module
    {
        kEnvelope,
        kTriggerDelay,
        kNoise,
        kRingModulator,
        kSampleAndHold,
        kFollower,
        kBodeShifter,
        kFormant,
        kLfo,
        kFilter,
        kNbrModules,
    };

    static const Face& Get(Module module);
    // The input connection parameters and the output numbers of module `i`,
    // in the order the panel lists them.
    static std::vector<int> Inputs(Module module, int i);
    static std::vector<int> Outputs(Module module, int i);
};
