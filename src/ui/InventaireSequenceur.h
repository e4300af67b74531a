#pragma once
#include "IndexParametres.h"
#include "PageRows.h"

// What the sequencer page shows, as data: its looks' sizes and every
// control's place, shared by the page that builds them and the image
// generator that prints their labels on the content panel's background.
namespace inventaireSequenceur
{
using PageRows::Place;
using PageRows::Size;
using PageRows::Stride;
using PageRows::Zone;

// The looks the page makes, by their size in pixels.
constexpr Size kStandard = {44, 45};
constexpr Size kRateLook = {54, 52};
constexpr Size kSmall = {27, 24};
constexpr Size kBus = {40, 29};
constexpr Size kChorusTypeLook = {44, 31};
constexpr Size kPhaserTypeLook = {30, 14};
constexpr Size kSmallSwitch = {21, 21};
constexpr Size kLampLook = {17, 15};
constexpr Size kJackLook = {21, 21};
constexpr Size kNarrowSelect = {18, 11};
constexpr Size kWideSelect = {22, 11};

constexpr int kChorusImage = 2004;
constexpr int kPhaserImage = 2005;
// The effect images: top-left corner and the corner they never pass.
constexpr int kImageLeft = 897;
constexpr int kImageTop = 20;
constexpr int kImageRight = 987;
constexpr int kImageBottom = 316;

// The steps k = 0..7 stand 44 pixels apart.
constexpr int kSteps = 8;
constexpr const char* kStepNumbers[kSteps] = {"1", "2", "3", "4", "5", "6", "7", "8"};
// The names of each step's trigger input and output jacks.
constexpr const char* kStepJacks[kSteps] = {"Sequencer step 1", "Sequencer step 2", "Sequencer step 3",
                                            "Sequencer step 4", "Sequencer step 5", "Sequencer step 6",
                                            "Sequencer step 7", "Sequencer step 8"};
constexpr int kStepPitch = 44;
namespace S = IndexSequenceur;
// The index steps from one step's controls to the next's.
constexpr int kStepValueStep = S::kValeurPas(1, 1) - S::kValeurPas(0, 1);
constexpr int kNextStepStep = PasIndex(S::kPasSuivant, 0);
constexpr int kStepSettingStep = PasIndex(S::kAttente, 0);
constexpr Stride kStepValues[] = {{S::kValeurPas(0, 1), kStepValueStep, 88, kStepPitch, 39, 0, kSteps},
                                  {S::kValeurPas(0, 2), kStepValueStep, 88, kStepPitch, 84, 0, kSteps},
                                  {S::kValeurPas(0, 3), kStepValueStep, 88, kStepPitch, 129, 0, kSteps}};
constexpr Stride kNextStepKnobs = {S::kPasSuivant(0), kNextStepStep, 88, kStepPitch, 235, 0, kSteps};
constexpr Place kGlides[] = {
    {S::kGlisse(1), 495, 39}, {S::kGlisse(2), 495, 85}, {S::kGlisse(3), 495, 129}, {S::kGlisse(4), 495, 188}};

// The filter bank: columns c = 0..3 of three rows r, bands 2 to 13.
constexpr int kBankColumns = 4;
constexpr int kBankRows = 3;
constexpr int kBankPitchX = 44;
constexpr int kBankPitchY = 75;
constexpr Stride kBankGains = {IndexBus::kNiveauBande(1), kBankRows, 575, kBankPitchX, 39, kBankPitchY, kBankColumns};
constexpr Stride kBankQs = {
    IndexBus::kQualiteBandeInterieure(1), kBankRows, 587, kBankPitchX, 85, kBankPitchY, kBankColumns};
constexpr const char* kBandFrequencies[] = {"125",  "175",  "250",  "350",  "500",  "700",
                                            "1000", "1400", "2000", "2800", "4000", "5600"};
struct Named
{
    int index;
    int x;
    int y;
    const char* name;
};
constexpr Named kOuterBands[] = {{IndexBus::kNiveauBande(0), 548, 128, "85 Hz Band Gain"},
                                 {IndexBus::kNiveauBande(13), 755, 128, "8000 Hz Band Gain"}};
constexpr Named kBankVolume = {IndexBus::kVolumeBanc, 675, 282, "Filter Bank Gain"};
// Each effect's pair of switches sends it to the VCA 1 and VCA 2 buses.
constexpr const char* kBusNames[] = {"VCA 1", "VCA 2"};
constexpr Place kBankBuses[] = {{IndexBus::kBancSurBus(1), 570, 274}, {IndexBus::kBancSurBus(2), 613, 274}};
namespace D = IndexDelai;
constexpr Place kDelayKnobs[] = {{D::kTemps(1), 789, 69},        {D::kTemps(2), 833, 69},
                                 {D::kReinjection(1), 789, 119}, {D::kReinjection(2), 833, 119},
                                 {D::kCroisee(1), 789, 169},     {D::kCroisee(2), 833, 169},
                                 {D::kNiveauDirect, 789, 219},   {D::kNiveauEffet, 833, 219}};
constexpr Place kDelayBuses[] = {{IndexBus::kDelaiSurBus(1), 791, 274}, {IndexBus::kDelaiSurBus(2), 834, 274}};
constexpr Place kDelaySync = {D::kSynchroTempo, 824, 34};
namespace C = IndexChorus;
constexpr Place kChorusType = {C::kType, 907, 29};
// The dry level belongs to both effects and stays on the page.
constexpr int kSharedEffectKnob = IndexBus::kDirect;
constexpr Place kChorusKnobs[] = {{C::kVitesse, 906, 69},        {C::kRetard, 884, 119},
                                  {C::kProfondeur, 928, 119},    {C::kVitesseStereo, 884, 169},
                                  {C::kLargeurStereo, 928, 169}, {kSharedEffectKnob, 884, 219},
                                  {C::kNiveauEffet, 928, 219}};
constexpr Place kChorusBuses[] = {{IndexBus::kEffetSurBus(1), 886, 274}, {IndexBus::kEffetSurBus(2), 929, 274}};
namespace Ph = IndexPhaser;
constexpr Place kPhaserKnobs[] = {{Ph::kProfondeur, 885, 69},     {Ph::kBalayage, 929, 69},
                                  {Ph::kVitesse, 885, 119},       {Ph::kLargeurStereo, 885, 169},
                                  {Ph::kResonance, 929, 169},     {Ph::kNiveauEffet, 929, 219}};
constexpr Place kPhaserType = {Ph::kType, 937, 137};

constexpr Stride kStepInputs = {S::kEntreePas(0), kStepSettingStep, 79, kStepPitch, 283, 0, kSteps};
constexpr Named kOtherInputs[] = {
    {S::kEntreeRangee(1), 451, 54, "Sequencer line 1"}, {S::kEntreeRangee(2), 451, 99, "Sequencer line 2"},
    {S::kEntreeRangee(3), 451, 144, "Sequencer line 3"}, {S::kEntreeMarche, 22, 156, "Sequencer LFO on"},
    {S::kEntreeArret, 53, 156, "Sequencer LFO off"},     {S::kEntreeSuivant, 45, 283, "Sequencer next"}};
constexpr Stride kStepKicks = {S::kBoutonPas(0), PasIndex(S::kBoutonPas, 0), 100, kStepPitch, 283, 0, kSteps};
constexpr Place kLineKicks[] = {
    {S::kBoutonRangee(1), 472, 53}, {S::kBoutonRangee(2), 472, 98}, {S::kBoutonRangee(3), 472, 143}};
constexpr Stride kLowerStepSwitches = {S::kRepetition(0), kStepSettingStep, 101, kStepPitch, 199, 0, kSteps};
constexpr Stride kUpperStepSwitches = {S::kLiaison(0), kStepSettingStep, 123, kStepPitch, 174, 0, kSteps};
constexpr Place kLineOrder = {S::kTypeSortie4, 472, 205};
constexpr Stride kStepSelects = {S::kAttente(0), kStepSettingStep, 83, kStepPitch, 203, 0, kSteps};
constexpr Stride kNextStepSelects = {S::kPasSuivant(0), kNextStepStep, 101, kStepPitch, 223, 0, kSteps};
constexpr Place kStart = {S::kBoutonMarche, 22, 130};
constexpr Place kStop = {S::kBoutonArret, 53, 130};
constexpr Stride kStepLampRow = {0, 0, 102, kStepPitch, 21, 0, kSteps};
constexpr Place kRate = {S::kVitesse, 19, 36};
constexpr Place kSustainTime = {S::kTenue, 25, 221};
constexpr Place kTempoSync = {S::kSynchroTempo, 34, 95};
constexpr Place kDirection = {S::kDirection, 33, 175};
constexpr Place kBankReset = {IndexBus::kResetBanc, 721, 282};
constexpr Place kSequencerLamp = {0, 38, 17};

// The names printed for the step columns' controls, which the
// parameters' names do not give: a row heading each.
constexpr const char* kStepRowNames[] = {"Row 1", "Row 2", "Row 3"};
constexpr const char* kNextStepName = "Next";
constexpr const char* kSetStepName = "Set";
constexpr const char* kWaitName = "Wait";
constexpr const char* kTieName = "Tie";
constexpr const char* kRepeatName = "Repeat";
constexpr const char* kLineOrderName = "Order";
constexpr const char* kBankResetName = "Reset";

// Which effect a control belongs to: it shows on that effect's image only.
enum class Effet
{
    Aucun,
    Chorus,
    Phaser
};

// Calls f(zone, effect) for every control the page places, with its label:
// the inventory's name, else the parameter's. The looks the editor shares
// with every page come as their sizes: the phaser's knob, the step lamp and
// the direction switch.
template <typename F>
void ChaqueZone(Size phaserKnob, Size stepLamp, Size direction, F f)
{
    using PageRows::kNoParameter;
    auto place = [&](const Place& p, Size s, Effet e = Effet::Aucun, const char* name = nullptr) {
        f(Zone{p.x, p.y, s, p.index, name}, e);
    };
    // A step's controls stand too close for a name each; each row shares
    // one, and the step numbers under the columns say which is which.
    auto each = [&](const Stride& row, Size s, const char* name = nullptr) {
        PageRows::Each(row, [&](const Place& p, int) { place(p, s, Effet::Aucun, name); });
    };
    for (int r = 0; r < 3; ++r)
        each(kStepValues[r], kStandard, kStepRowNames[r]);
    each(kNextStepKnobs, kStandard, kNextStepName);
    for (const Place& p : kGlides)
        place(p, kStandard);
    for (int c = 0; c < kBankColumns; ++c)
        for (int r = 0; r < kBankRows; ++r)
        {
            const int band = c * kBankRows + r;
            f(Zone{kBankGains.x + c * kBankGains.xStep, kBankGains.y + r * kBankGains.yStep, kStandard,
                   kBankGains.index + band, kBandFrequencies[band]},
              Effet::Aucun);
            f(Zone{kBankQs.x + c * kBankQs.xStep, kBankQs.y + r * kBankQs.yStep, kSmall, kBankQs.index + band, "Q"},
              Effet::Aucun);
        }
    for (const Named& n : kOuterBands)
        f(Zone{n.x, n.y, kSmall, n.index, n.name}, Effet::Aucun);
    f(Zone{kBankVolume.x, kBankVolume.y, kSmall, kBankVolume.index, "Gain"}, Effet::Aucun);
    for (const Place* row : {kBankBuses, kDelayBuses, kChorusBuses})
        for (int b = 0; b < 2; ++b)
            f(Zone{row[b].x, row[b].y, kBus, row[b].index, kBusNames[b]}, Effet::Aucun);
    for (const Place& p : kDelayKnobs)
        place(p, kStandard);
    place(kDelaySync, kBus);
    place(kChorusType, kChorusTypeLook, Effet::Chorus);
    for (const Place& p : kChorusKnobs)
        place(p, kStandard, p.index == kSharedEffectKnob ? Effet::Aucun : Effet::Chorus);
    for (const Place& p : kPhaserKnobs)
        place(p, phaserKnob, Effet::Phaser);
    place(kPhaserType, kPhaserTypeLook, Effet::Phaser);
    PageRows::Each(kStepInputs,
                   [&](const Place& p, int k) { f(Zone{p.x, p.y, kJackLook, p.index, kStepJacks[k]}, Effet::Aucun); });
    for (const Named& n : kOtherInputs)
        f(Zone{n.x, n.y, kJackLook, n.index, n.name}, Effet::Aucun);
    each(kStepKicks, kSmallSwitch, kSetStepName);
    for (const Place& p : kLineKicks)
        place(p, kSmallSwitch, Effet::Aucun, kSetStepName);
    each(kLowerStepSwitches, kSmallSwitch, kRepeatName);
    each(kUpperStepSwitches, kSmallSwitch, kTieName);
    place(kLineOrder, kWideSelect, Effet::Aucun, kLineOrderName);
    each(kStepSelects, kNarrowSelect, kWaitName);
    each(kNextStepSelects, kNarrowSelect, kNextStepName);
    place(kStart, kSmallSwitch);
    place(kStop, kSmallSwitch);
    PageRows::Each(kStepLampRow, [&](const Place& p, int) { f(Zone{p.x, p.y, stepLamp, kNoParameter, nullptr}, Effet::Aucun); });
    place(kRate, kRateLook);
    place(kSustainTime, kStandard);
    place(kTempoSync, kBus);
    place(kDirection, direction);
    place(kBankReset, kSmallSwitch, Effet::Aucun, kBankResetName);
    f(Zone{kSequencerLamp.x, kSequencerLamp.y, kLampLook, kNoParameter, nullptr}, Effet::Aucun);
}
} // namespace inventaireSequenceur
