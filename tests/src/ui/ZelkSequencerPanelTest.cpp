// The sequencer page on the real plug-in: its inventory, the shared
// chorus and phaser area, the effect's label, start and stop, the lamps.
#include <algorithm>

#include "BancPages.h"
#include "CRecordingDrawContext.h"
#include "ZelkSequencerPanel.h"

using pages::Arbre;
using pages::Ligne;

namespace
{
// Parameter index that selects which effect group the page shows; the cases below expect values
// above 0.5 to show the phaser and 0.5 or less to show the chorus.
constexpr int kEffet = 424;

// Bench that writes the effect parameter before the panel is built, so the page starts out with
// that effect's group: the first test builds it at 0.4 and expects the chorus group with its
// frame.
struct PageSequenceur : pages::Banc
{
    std::unique_ptr<ZelkSequencerPanel> page;
    // The default of 0.4 is at or below the 0.5 threshold, so a default bench starts with the
    // chorus shown.
    explicit PageSequenceur(float effet = 0.4f)
    {
        facade->setParameter(kEffet, effet);
        page = std::make_unique<ZelkSequencerPanel>(facade.get());
    }
    // Releases the page first, in the destructor body, before the bench members it was built on
    // are torn down.
    ~PageSequenceur() { page.reset(); }
    // A control counts as shown only while it is in the page's current child list; this scans that
    // list, skipping null entries, and matches on the described parameter index.
    bool Montre(int index)
    {
        for (AComponent* c : page->getComponents())
            if (c != nullptr && pages::Decrit(c).index == index)
                return true;
        return false;
    }
};

// Every control placed on the page whichever effect is shown.
const std::vector<Ligne> kCommuns = {
        {"AKnob", 249, -1, 88, 39, 44, 45, 6004},
        {"AKnob", 252, -1, 132, 39, 44, 45, 6004},
        {"AKnob", 255, -1, 176, 39, 44, 45, 6004},
        {"AKnob", 258, -1, 220, 39, 44, 45, 6004},
        {"AKnob", 261, -1, 264, 39, 44, 45, 6004},
        {"AKnob", 264, -1, 308, 39, 44, 45, 6004},
        {"AKnob", 267, -1, 352, 39, 44, 45, 6004},
        {"AKnob", 270, -1, 396, 39, 44, 45, 6004},
        {"AKnob", 250, -1, 88, 84, 44, 45, 6004},
        {"AKnob", 253, -1, 132, 84, 44, 45, 6004},
        {"AKnob", 256, -1, 176, 84, 44, 45, 6004},
        {"AKnob", 259, -1, 220, 84, 44, 45, 6004},
        {"AKnob", 262, -1, 264, 84, 44, 45, 6004},
        {"AKnob", 265, -1, 308, 84, 44, 45, 6004},
        {"AKnob", 268, -1, 352, 84, 44, 45, 6004},
        {"AKnob", 271, -1, 396, 84, 44, 45, 6004},
        {"AKnob", 251, -1, 88, 129, 44, 45, 6004},
        {"AKnob", 254, -1, 132, 129, 44, 45, 6004},
        {"AKnob", 257, -1, 176, 129, 44, 45, 6004},
        {"AKnob", 260, -1, 220, 129, 44, 45, 6004},
        {"AKnob", 263, -1, 264, 129, 44, 45, 6004},
        {"AKnob", 266, -1, 308, 129, 44, 45, 6004},
        {"AKnob", 269, -1, 352, 129, 44, 45, 6004},
        {"AKnob", 272, -1, 396, 129, 44, 45, 6004},
        {"AKnob", 360, -1, 88, 235, 44, 45, 6004},
        {"AKnob", 361, -1, 132, 235, 44, 45, 6004},
        {"AKnob", 362, -1, 176, 235, 44, 45, 6004},
        {"AKnob", 363, -1, 220, 235, 44, 45, 6004},
        {"AKnob", 364, -1, 264, 235, 44, 45, 6004},
        {"AKnob", 365, -1, 308, 235, 44, 45, 6004},
        {"AKnob", 366, -1, 352, 235, 44, 45, 6004},
        {"AKnob", 367, -1, 396, 235, 44, 45, 6004},
        {"AKnob", 237, -1, 495, 39, 44, 45, 6004},
        {"AKnob", 238, -1, 495, 85, 44, 45, 6004},
        {"AKnob", 239, -1, 495, 129, 44, 45, 6004},
        {"AKnob", 240, -1, 495, 188, 44, 45, 6004},
        {"AKnob", 164, -1, 575, 39, 44, 45, 6004},
        {"AKnob", 165, -1, 575, 114, 44, 45, 6004},
        {"AKnob", 166, -1, 575, 189, 44, 45, 6004},
        {"AKnob", 167, -1, 619, 39, 44, 45, 6004},
        {"AKnob", 168, -1, 619, 114, 44, 45, 6004},
        {"AKnob", 169, -1, 619, 189, 44, 45, 6004},
        {"AKnob", 170, -1, 663, 39, 44, 45, 6004},
        {"AKnob", 171, -1, 663, 114, 44, 45, 6004},
        {"AKnob", 172, -1, 663, 189, 44, 45, 6004},
        {"AKnob", 173, -1, 707, 39, 44, 45, 6004},
        {"AKnob", 174, -1, 707, 114, 44, 45, 6004},
        {"AKnob", 175, -1, 707, 189, 44, 45, 6004},
        {"AKnob", 163, -1, 548, 128, 27, 24, 6005},
        {"AKnob", 176, -1, 755, 128, 27, 24, 6005},
        {"AKnob", 177, -1, 587, 85, 27, 24, 6005},
        {"AKnob", 178, -1, 587, 160, 27, 24, 6005},
        {"AKnob", 179, -1, 587, 235, 27, 24, 6005},
        {"AKnob", 180, -1, 631, 85, 27, 24, 6005},
        {"AKnob", 181, -1, 631, 160, 27, 24, 6005},
        {"AKnob", 182, -1, 631, 235, 27, 24, 6005},
        {"AKnob", 183, -1, 675, 85, 27, 24, 6005},
        {"AKnob", 184, -1, 675, 160, 27, 24, 6005},
        {"AKnob", 185, -1, 675, 235, 27, 24, 6005},
        {"AKnob", 186, -1, 719, 85, 27, 24, 6005},
        {"AKnob", 187, -1, 719, 160, 27, 24, 6005},
        {"AKnob", 188, -1, 719, 235, 27, 24, 6005},
        {"AKnob", 189, -1, 675, 282, 27, 24, 6005},
        {"ASwitch", 352, -1, 570, 274, 40, 29, 4000},
        {"ASwitch", 353, -1, 613, 274, 40, 29, 4001},
        {"AKnob", 273, -1, 789, 69, 44, 45, 6004},
        {"AKnob", 274, -1, 833, 69, 44, 45, 6004},
        {"AKnob", 275, -1, 789, 119, 44, 45, 6004},
        {"AKnob", 276, -1, 833, 119, 44, 45, 6004},
        {"AKnob", 277, -1, 789, 169, 44, 45, 6004},
        {"AKnob", 278, -1, 833, 169, 44, 45, 6004},
        {"AKnob", 279, -1, 789, 219, 44, 45, 6004},
        {"AKnob", 280, -1, 833, 219, 44, 45, 6004},
        {"ASwitch", 350, -1, 791, 274, 40, 29, 4000},
        {"ASwitch", 351, -1, 834, 274, 40, 29, 4001},
        {"ASwitch", 384, -1, 824, 34, 40, 29, 4002},
        {"AKnob", 286, -1, 884, 219, 44, 45, 6004},
        {"ASwitch", 346, -1, 886, 274, 40, 29, 4000},
        {"ASwitch", 347, -1, 929, 274, 40, 29, 4001},
        {"ACableInput", 725, -1, 79, 283, 21, 21, 9001, "Sequencer", 0},
        {"ACableInput", 729, -1, 123, 283, 21, 21, 9001, "Sequencer", 0},
        {"ACableInput", 733, -1, 167, 283, 21, 21, 9001, "Sequencer", 0},
        {"ACableInput", 737, -1, 211, 283, 21, 21, 9001, "Sequencer", 0},
        {"ACableInput", 741, -1, 255, 283, 21, 21, 9001, "Sequencer", 0},
        {"ACableInput", 745, -1, 299, 283, 21, 21, 9001, "Sequencer", 0},
        {"ACableInput", 749, -1, 343, 283, 21, 21, 9001, "Sequencer", 0},
        {"ACableInput", 753, -1, 387, 283, 21, 21, 9001, "Sequencer", 0},
        {"ACableInput", 719, -1, 451, 54, 21, 21, 9001, "Sequencer", 0},
        {"ACableInput", 720, -1, 451, 99, 21, 21, 9001, "Sequencer", 0},
        {"ACableInput", 721, -1, 451, 144, 21, 21, 9001, "Sequencer", 0},
        {"ACableInput", 755, -1, 22, 156, 21, 21, 9001, "Sequencer", 0},
        {"ACableInput", 756, -1, 53, 156, 21, 21, 9001, "Sequencer", 0},
        {"ACableInput", 757, -1, 45, 283, 21, 21, 9001, "Sequencer", 0},
        {"AKickButton", 371, -1, 100, 283, 21, 21, 4012},
        {"AKickButton", 372, -1, 144, 283, 21, 21, 4012},
        {"AKickButton", 373, -1, 188, 283, 21, 21, 4012},
        {"AKickButton", 374, -1, 232, 283, 21, 21, 4012},
        {"AKickButton", 375, -1, 276, 283, 21, 21, 4012},
        {"AKickButton", 376, -1, 320, 283, 21, 21, 4012},
        {"AKickButton", 377, -1, 364, 283, 21, 21, 4012},
        {"AKickButton", 378, -1, 408, 283, 21, 21, 4012},
        {"AKickButton", 368, -1, 472, 53, 21, 21, 4012},
        {"AKickButton", 369, -1, 472, 98, 21, 21, 4012},
        {"AKickButton", 370, -1, 472, 143, 21, 21, 4012},
        {"ASwitch", 724, -1, 101, 199, 21, 21, 4011},
        {"ASwitch", 728, -1, 145, 199, 21, 21, 4011},
        {"ASwitch", 732, -1, 189, 199, 21, 21, 4011},
        {"ASwitch", 736, -1, 233, 199, 21, 21, 4011},
        {"ASwitch", 740, -1, 277, 199, 21, 21, 4011},
        {"ASwitch", 744, -1, 321, 199, 21, 21, 4011},
        {"ASwitch", 748, -1, 365, 199, 21, 21, 4011},
        {"ASwitch", 752, -1, 409, 199, 21, 21, 4011},
        {"ASwitch", 723, -1, 123, 174, 21, 21, 4012},
        {"ASwitch", 727, -1, 167, 174, 21, 21, 4012},
        {"ASwitch", 731, -1, 211, 174, 21, 21, 4012},
        {"ASwitch", 735, -1, 255, 174, 21, 21, 4012},
        {"ASwitch", 739, -1, 299, 174, 21, 21, 4012},
        {"ASwitch", 743, -1, 343, 174, 21, 21, 4012},
        {"ASwitch", 747, -1, 387, 174, 21, 21, 4012},
        {"ASwitch", 751, -1, 431, 174, 21, 21, 4012},
        {"ASelect", 718, -1, 472, 205, 22, 11, 4021},
        {"ASelect", 722, -1, 83, 203, 18, 11, 4020},
        {"ASelect", 726, -1, 127, 203, 18, 11, 4020},
        {"ASelect", 730, -1, 171, 203, 18, 11, 4020},
        {"ASelect", 734, -1, 215, 203, 18, 11, 4020},
        {"ASelect", 738, -1, 259, 203, 18, 11, 4020},
        {"ASelect", 742, -1, 303, 203, 18, 11, 4020},
        {"ASelect", 746, -1, 347, 203, 18, 11, 4020},
        {"ASelect", 750, -1, 391, 203, 18, 11, 4020},
        {"ASelect", 360, -1, 101, 223, 18, 11, 4020},
        {"ASelect", 361, -1, 145, 223, 18, 11, 4020},
        {"ASelect", 362, -1, 189, 223, 18, 11, 4020},
        {"ASelect", 363, -1, 233, 223, 18, 11, 4020},
        {"ASelect", 364, -1, 277, 223, 18, 11, 4020},
        {"ASelect", 365, -1, 321, 223, 18, 11, 4020},
        {"ASelect", 366, -1, 365, 223, 18, 11, 4020},
        {"ASelect", 367, -1, 409, 223, 18, 11, 4020},
        {"AKickButton inverted", 358, -1, 22, 130, 21, 21, 4012},
        {"AKickButton inverted", 359, -1, 53, 130, 21, 21, 4011},
        {"ALamp", -1, -1, 102, 21, 18, 17, 5000},
        {"ALamp", -1, -1, 146, 21, 18, 17, 5000},
        {"ALamp", -1, -1, 190, 21, 18, 17, 5000},
        {"ALamp", -1, -1, 234, 21, 18, 17, 5000},
        {"ALamp", -1, -1, 278, 21, 18, 17, 5000},
        {"ALamp", -1, -1, 322, 21, 18, 17, 5000},
        {"ALamp", -1, -1, 366, 21, 18, 17, 5000},
        {"ALamp", -1, -1, 410, 21, 18, 17, 5000},
        {"AKnob", 236, -1, 19, 36, 54, 52, 6050},
        {"AKnob", 241, -1, 25, 221, 44, 45, 6004},
        {"ASwitch", 388, -1, 34, 95, 40, 29, 4002},
        {"ASwitch", 387, -1, 33, 175, 32, 33, 4017},
        {"AKickButton", 814, -1, 721, 282, 21, 21, 4012},
        {"ALamp", -1, -1, 38, 17, 17, 15, 5001}};
// The chorus group: type switch and six knobs (286 is shared and common).
const std::vector<Ligne> kChorus = {
        {"ASwitch", 348, -1, 907, 29, 44, 31, 4007},
        {"AKnob", 283, -1, 906, 69, 44, 45, 6004},
        {"AKnob", 282, -1, 884, 119, 44, 45, 6004},
        {"AKnob", 281, -1, 928, 119, 44, 45, 6004},
        {"AKnob", 284, -1, 884, 169, 44, 45, 6004},
        {"AKnob", 285, -1, 928, 169, 44, 45, 6004},
        {"AKnob", 287, -1, 928, 219, 44, 45, 6004}};
// The phaser group shares the chorus area, from x 884 to 937: its knobs sit where the chorus knobs
// sit, so only one of the two groups may be on the page at a time.
const std::vector<Ligne> kPhaser = {
        {"AKnob", 292, -1, 885, 69, 44, 45, 6004},
        {"AKnob", 288, -1, 929, 69, 44, 45, 6004},
        {"AKnob", 290, -1, 885, 119, 44, 45, 6004},
        {"AKnob", 293, -1, 885, 169, 44, 45, 6004},
        {"AKnob", 289, -1, 929, 169, 44, 45, 6004},
        {"AKnob", 291, -1, 929, 219, 44, 45, 6004},
        {"ASwitch", 349, -1, 937, 137, 30, 14, 4008}};

// Takes the list by value and sorts it, so inventories compare equal whatever order the page adds
// its children in, while a duplicated control still makes them differ.
std::vector<Ligne> Trie(std::vector<Ligne> v)
{
    std::sort(v.begin(), v.end());
    return v;
}
} // namespace

TEST(ZelkSequencerPanel, BuildsTheInventoryWithOneEffectGroupAndRegistersTheTriggers)
{
    // At 0.4 the inventory is the common controls, the chorus group and the chorus-sized highlight
    // frame at (913, 15), 30 by 9; nothing from the phaser group.
    PageSequenceur b(0.4f);
    auto attendu = kCommuns;
    attendu.insert(attendu.end(), kChorus.begin(), kChorus.end());
    attendu.push_back({"AHighlightCadre", -1, -1, 913, 15, 30, 9, 0});
    EXPECT_EQ(Trie(Arbre(*b.page)), Trie(attendu));

    // The expected names are in ascending index order, so the comparison below also fixes the
    // order in which the registered trigger inputs are walked.
    const auto& entrees = b.connexions->getTriggerInputs();
    std::vector<std::pair<int, std::string>> noms;
    for (const auto& [n, jack] : entrees)
    {
        // Each registered trigger input must be a child of this page and belong to the "Sequencer"
        // category.
        EXPECT_TRUE(b.page->containsComponent(jack)) << n;
        EXPECT_EQ(jack->getCatName(), "Sequencer");
        noms.push_back({n, jack->getName()});
    }
    EXPECT_EQ(noms, (std::vector<std::pair<int, std::string>>{
                        {719, "Sequencer line 1"}, {720, "Sequencer line 2"}, {721, "Sequencer line 3"},
                        {725, "Sequencer step 1"}, {729, "Sequencer step 2"}, {733, "Sequencer step 3"},
                        {737, "Sequencer step 4"}, {741, "Sequencer step 5"}, {745, "Sequencer step 6"},
                        {749, "Sequencer step 7"}, {753, "Sequencer step 8"}, {755, "Sequencer LFO on"},
                        {756, "Sequencer LFO off"}, {757, "Sequencer next"}}));
    // Only the step 1 input is checked for the connected-frame style.
    EXPECT_TRUE(entrees.at(725)->getStyle()->connectedFrame);

    std::vector<std::pair<int, std::string>> cachees;
    // Trigger outputs are registered with the connection manager but never placed on the page:
    // each is described at (0, 0), with 5 in the last field where the placed inputs have 0.
    for (const auto& [n, jack] : b.connexions->getTriggerOutputs())
    {
        EXPECT_FALSE(b.page->containsComponent(jack)) << n;
        EXPECT_EQ(pages::Decrit(jack), (Ligne{"ACableOutput", n, -1, 0, 0, 21, 21, 9001, "Sequencer", 5})) << n;
        cachees.push_back({n, jack->getName()});
    }
    EXPECT_EQ(cachees, (std::vector<std::pair<int, std::string>>{
                           {108, "Sequencer trigger"}, {109, "Sequencer step 1"}, {110, "Sequencer step 2"},
                           {111, "Sequencer step 3"}, {112, "Sequencer step 4"}, {113, "Sequencer step 5"},
                           {114, "Sequencer step 6"}, {115, "Sequencer step 7"}, {116, "Sequencer step 8"}}));
}

TEST(ZelkSequencerPanel, TheEffectSelectionShowsOneGroupItsFrameAndItsImage)
{
    PageSequenceur b(0.4f);
    // The first two cases repeat 0.6, so the second one sets the effect that is already shown; 0.5
    // checks that the threshold itself still gives the chorus.
    const struct
    {
        float valeur;
        int etat;
        // Controls that must be children after the change.
        const std::vector<Ligne>* montre;
        // Controls of the other group, which must be absent.
        const std::vector<Ligne>* cache;
        // Expected description of the highlight frame: wider and taller for the phaser (49 by 15
        // at 905) than for the chorus (30 by 9 at 913).
        Ligne cadre;
    } cas[] = {
        {0.6f, ZelkSequencerPanel::kPhaserShown, &kPhaser, &kChorus, {"AHighlightCadre", -1, -1, 905, 15, 49, 15, 0}},
        {0.6f, ZelkSequencerPanel::kPhaserShown, &kPhaser, &kChorus, {"AHighlightCadre", -1, -1, 905, 15, 49, 15, 0}},
        {0.5f, ZelkSequencerPanel::kChorusShown, &kChorus, &kPhaser, {"AHighlightCadre", -1, -1, 913, 15, 30, 9, 0}},
        {1.0f, ZelkSequencerPanel::kPhaserShown, &kPhaser, &kChorus, {"AHighlightCadre", -1, -1, 905, 15, 49, 15, 0}},
        {0.0f, ZelkSequencerPanel::kChorusShown, &kChorus, &kPhaser, {"AHighlightCadre", -1, -1, 913, 15, 30, 9, 0}},
    };
    for (const auto& c : cas)
    {
        // The inventory is captured, and the effect state compared, before the parameter is set,
        // so the repeated case can prove that setting the same effect again leaves the children
        // untouched.
        const auto avant = Arbre(*b.page);
        const bool memeEffet = b.page->getEffectState() == c.etat;
        // Marking the page up to date first lets the check below show that every parameter change,
        // even one to the same effect, marks the page for repainting.
        b.page->setUpToDate(true);
        b.Pose(kEffet, c.valeur);
        EXPECT_EQ(b.page->getEffectState(), c.etat) << c.valeur;
        EXPECT_FALSE(b.page->isUpToDate()) << "always repainted";
        for (const Ligne& l : *c.montre)
            EXPECT_TRUE(b.Montre(l.index)) << c.valeur << " " << l;
        for (const Ligne& l : *c.cache)
            EXPECT_FALSE(b.Montre(l.index)) << c.valeur << " " << l;
        // Knob 286 is in the common list and must stay through every switch.
        EXPECT_TRUE(b.Montre(286));
        EXPECT_EQ(pages::Decrit(b.page->getHighlightFrame()), c.cadre);
        if (memeEffet)
        {
            EXPECT_EQ(Arbre(*b.page), avant) << "the same effect again changes nothing";
        }
    }

    // The image is drawn at (897, 20), never past (987, 316), whatever
    // part of the page is painted.
    VSTGUI::CRecordingDrawContext ctx(1002, 323);
    // Each zone is handed to paintBack together with the expected image call, or null when no
    // image call may appear at all.
    const struct
    {
        VSTGUI::CRect zone;
        const char* dessin;
    } dessins[] = {{{0, 0, 1002, 323}, "image 897 20 987 316 0"},
                   {{900, 300, 1002, 323}, "image 900 300 987 316 280"},
                   {{0, 0, 890, 323}, nullptr}};
    for (const auto& d : dessins)
    {
        ctx.appels.clear();
        VSTGUI::CRect zone = d.zone;
        b.page->paintBack(&ctx, zone, VSTGUI::CPoint(zone.left, zone.top), 255);
        // The lambda first checks for null, so a null expectation never compares a string against
        // a null pointer and simply finds nothing.
        const bool trouve = std::find_if(ctx.appels.begin(), ctx.appels.end(), [&](const std::string& a) {
                                return d.dessin != nullptr && a == d.dessin;
                            }) != ctx.appels.end();
        EXPECT_EQ(trouve, d.dessin != nullptr) << d.zone.left << " " << d.zone.top;
        if (d.dessin == nullptr)
        {
            for (const std::string& a : ctx.appels)
                EXPECT_NE(a.rfind("image", 0), 0u) << a;
        }
    }
}

TEST(ZelkSequencerPanel, TheLabelTogglesTheEffectAndOtherPressesGoToTheControls)
{
    const struct
    {
        float avant;
        int x, y;
        float apres;
    } cas[] = {{0.0f, 900, 5, 1.0f},  {1.0f, 939, 24, 0.0f}, {0.6f, 920, 10, 1.0f},
               {0.6f, 899, 10, 0.6f}, {0.6f, 900, 25, 0.6f}, {0.0f, 940, 10, 0.0f}};
    for (const auto& c : cas)
    {
        // A fresh bench per case, so each press starts from the effect value given in that case.
        PageSequenceur b(c.avant);
        b.page->mousePressed(c.x, c.y, 2);
        b.page->mouseReleased(c.x, c.y);
        // The parameter is read only after an idle pass of the bench.
        b.Idle();
        EXPECT_FLOAT_EQ(b.facade->getParameter(kEffet), c.apres) << c.avant << " at " << c.x << "," << c.y;
        // Whatever the press did, the shown group follows the resulting value, with 0.5 or less
        // giving the chorus.
        EXPECT_EQ(b.page->getEffectState(), c.apres > 0.5f ? ZelkSequencerPanel::kPhaserShown
                                                           : ZelkSequencerPanel::kChorusShown);
    }
}

TEST(ZelkSequencerPanel, StartAndStopSendZeroWhileHeldAndTheLampsStartAtStepOne)
{
    PageSequenceur b;
    // Presses land 5 pixels inside each 21 by 21 inverted kick button, at (22, 130) and (53, 130)
    // as listed in the common inventory.
    for (const auto& [index, x, y] : {std::tuple<int, int, int>{358, 22, 130}, {359, 53, 130}})
    {
        b.page->mousePressed(x + 5, y + 5, 2);
        // These buttons hold their parameter at 0 while pressed and return it to 1 on release.
        EXPECT_EQ(b.k->getParameter(index), 0.0f) << index;
        b.page->mouseReleased(x + 5, y + 5);
        EXPECT_EQ(b.k->getParameter(index), 1.0f) << index;
    }
    std::vector<int> lampes;
    // Lamps are collected in child order: nine of them, the eight at y 21 and the one at (38, 17).
    // Only the first one found may show state 1.
    for (AComponent* c : b.page->getComponents())
        if (auto* l = dynamic_cast<ALamp*>(c))
            lampes.push_back(l->getShownState());
    EXPECT_EQ(lampes, (std::vector<int>{1, 0, 0, 0, 0, 0, 0, 0, 0}));
}
