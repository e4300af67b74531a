// The keyboard page on the real plug-in: its inventory, the selects' lists,
// the filter lamps, the pads' refresh and the about box.
#include <algorithm>
#include <chrono>
#include <cctype>
#include <string>
#include <thread>

#include "BancPages.h"
#include "ComponentConstants.h"
#include "FileDialogProvider.h"
#include "ZelkAbout.h"
#include "ZelkKeyboardLists.h"
#include "ZelkKeyboardPanel.h"

using pages::Arbre;

namespace
{
// The text has the form of the pattern: 'A' an upper-case letter, 'a' a
// lower-case one, '9' a digit, '?' a digit or a space; any other character
// stands for itself.
bool Forme(const std::string& texte, const std::string& motif)
{
    // A length mismatch fails at once, which also lets the loop index both strings with the same
    // i.
    if (texte.size() != motif.size())
        return false;
    for (size_t i = 0; i < texte.size(); ++i)
    {
        // The character is widened as unsigned char because the ctype functions take only values
        // an unsigned char can hold, or EOF; a negative char would fall outside that.
        const unsigned char c = static_cast<unsigned char>(texte[i]);
        const char m = motif[i];
        // '?' also accepts a space where a number is padded to its width.
        const bool ok = m == 'A'   ? std::isupper(c) != 0
                        : m == 'a' ? std::islower(c) != 0
                        : m == '9' ? std::isdigit(c) != 0
                        : m == '?' ? (std::isdigit(c) != 0 || c == ' ')
                                   : c == static_cast<unsigned char>(m);
        if (!ok)
            return false;
    }
    return true;
}
} // namespace
using pages::Ligne;

namespace
{
// The page is built on the bench's facade and GUI; moteurReel is passed on to the bench, and the
// lamp test sets it to true.
struct PageClavier : pages::Banc
{
    std::unique_ptr<ZelkKeyboardPanel> page;
    explicit PageClavier(bool moteurReel = false) : Banc(moteurReel)
    {
        page = std::make_unique<ZelkKeyboardPanel>(facade.get(), gui.get());
    }
    // The page is released first, while the facade and GUI it was built on still exist.
    ~PageClavier() { page.reset(); }
};

// Answers the about box and writes down what it showed.
struct Boites : FileDialogProvider
{
    // Every box shown, as its title and message; a warning is logged with the title "warn" and an
    // empty message.
    std::vector<std::pair<std::string, std::string>> vues;
    // Installed as the current provider for its own lifetime and removed again on destruction.
    Boites() { SetCurrent(this); }
    ~Boites() override { SetCurrent(nullptr); }
    // Every file choice and confirmation answers no, so nothing the page asks for can go ahead.
    bool ChooseFileToOpen(const std::string&, const std::string&, std::string&) override { return false; }
    bool ChooseFileToSave(const std::string&, const std::string&, const std::string&, std::string&) override
    {
        return false;
    }
    bool Confirm(const std::string&, const std::string&, const std::string&, const std::string&) override
    {
        return false;
    }
    void Warn(const std::string&, const std::string&) override { vues.push_back({"warn", ""}); }
    void Inform(const std::string& t, const std::string& m) override { vues.push_back({t, m}); }
};
} // namespace

// Both lists are sorted before comparing, so the order in which the page adds its components does
// not matter, only what each one is and where it sits. The joysticks are the only entries with a
// second index.
TEST(ZelkKeyboardPanel, BuildsTheInventoryAndRegistersTheHiddenTriggers)
{
    PageClavier b;
    const std::vector<Ligne> attendu = {
        {"AKnob", 243, -1, 115, 191, 23, 75, 6000},       {"AKnob", 244, -1, 152, 191, 23, 75, 6000},
        {"AKnob", 40, -1, 844, 48, 44, 45, 6004},         {"AKnob", 47, -1, 888, 48, 44, 45, 6004},
        {"AKnob", 54, -1, 932, 48, 44, 45, 6004},         {"AKeyboard", -1, -1, 207, 167, 776, 122, 0},
        {"AJoystick", 245, 246, 649, 51, 84, 81, 8000},   {"AJoystick", 247, 248, 754, 51, 84, 81, 8000},
        {"ASlider", 0, -1, 452, 26, 26, 57, 3001},        {"ASlider", 2, -1, 478, 26, 26, 57, 3001},
        {"ASlider", 5, -1, 504, 26, 26, 57, 3001},        {"ASlider", 3, -1, 530, 26, 26, 57, 3001},
        {"ASlider", 8, -1, 452, 88, 26, 57, 3001},        {"ASlider", 10, -1, 478, 88, 26, 57, 3001},
        {"ASlider", 13, -1, 504, 88, 26, 57, 3001},       {"ASlider", 11, -1, 530, 88, 26, 57, 3001},
        {"AKnob", 469, -1, 155, 18, 44, 45, 6004},        {"AKnob", 476, -1, 224, 18, 44, 45, 6004},
        {"AKnob", 483, -1, 293, 18, 44, 45, 6004},        {"AKnob", 490, -1, 362, 18, 44, 45, 6004},
        {"AKnob", 344, -1, 29, 31, 44, 45, 6004},         {"AKnob", 345, -1, 75, 31, 44, 45, 6004},
        {"AKnob", 342, -1, 586, 30, 44, 45, 6004},        {"AKnob", 343, -1, 586, 89, 44, 45, 6004},
        {"ASwitch", 381, -1, 46, 76, 54, 27, 4003},       {"ASelect", 468, -1, 168, 75, 18, 11, 4020},
        {"ASelect", 475, -1, 237, 75, 18, 11, 4020},      {"ASelect", 482, -1, 306, 75, 18, 11, 4020},
        {"ASelect", 489, -1, 375, 75, 18, 11, 4020},      {"ASelect", 470, -1, 168, 63, 18, 11, 4020},
        {"ASelect", 477, -1, 237, 63, 18, 11, 4020},      {"ASelect", 484, -1, 306, 63, 18, 11, 4020},
        {"ASelect", 491, -1, 375, 63, 18, 11, 4020},      {"ASelect", 471, -1, 157, 87, 18, 11, 4020},
        {"ASelect", 478, -1, 226, 87, 18, 11, 4020},      {"ASelect", 485, -1, 295, 87, 18, 11, 4020},
        {"ASelect", 492, -1, 364, 87, 18, 11, 4020},      {"ASelect", 472, -1, 179, 87, 18, 11, 4020},
        {"ASelect", 479, -1, 248, 87, 18, 11, 4020},      {"ASelect", 486, -1, 317, 87, 18, 11, 4020},
        {"ASelect", 493, -1, 386, 87, 18, 11, 4020},      {"AKnob", 160, -1, 58, 191, 44, 45, 6004},
        {"ASwitch", 473, -1, 182, 114, 34, 34, 4018},     {"ASwitch", 480, -1, 251, 114, 34, 34, 4018},
        {"ASwitch", 487, -1, 320, 114, 34, 34, 4018},     {"ASwitch", 494, -1, 389, 114, 34, 34, 4018},
        {"ASwitch", 474, -1, 151, 114, 31, 34, 4019},     {"ASwitch", 481, -1, 220, 114, 31, 34, 4019},
        {"ASwitch", 488, -1, 289, 114, 31, 34, 4019},     {"ASwitch", 495, -1, 358, 114, 31, 34, 4019},
        {"ASwitch", 382, -1, 36, 124, 21, 21, 4012},      {"ASwitch", 383, -1, 94, 124, 21, 21, 4012},
        {"ADisplay", -1, -1, 659, 18, 65, 11, 4023},      {"ADisplay", -1, -1, 659, 32, 65, 11, 4023},
        {"ADisplay", -1, -1, 764, 18, 65, 11, 4023},      {"ADisplay", -1, -1, 764, 32, 65, 11, 4023},
        {"ALamp", -1, -1, 857, 33, 17, 15, 5001},         {"ALamp", -1, -1, 901, 33, 17, 15, 5001},
        {"ALamp", -1, -1, 945, 33, 17, 15, 5001},         {"ASelect", 798, -1, 101, 87, 18, 11, 4020},
        {"ASwitch", 357, -1, 65, 250, 30, 14, 4008},      {"AKnob", 315, -1, 65, 123, 27, 24, 6005},
        {"AHitZone", -1, -1, 886, 115, 90, 30, 0}};
    auto arbre = Arbre(*b.page);
    auto tri = attendu;
    std::sort(arbre.begin(), arbre.end());
    std::sort(tri.begin(), tri.end());
    EXPECT_EQ(arbre, tri);

    // Hidden triggers: in the registry, in their category, never drawn.
    const std::vector<std::pair<int, std::string>> caches = {{77, "Keyboard trigger On"}, {78, "Keyboard trigger Off"},
                                                             {79, "Keyboard follow 1"},   {80, "Keyboard follow 2"},
                                                             {81, "Keyboard follow 3"},   {82, "Keyboard follow 4"}};
    // The bench's connection manager maps each trigger number to its output; the six hidden
    // triggers must be all it holds.
    const auto& sorties = b.connexions->getTriggerOutputs();
    ASSERT_EQ(sorties.size(), caches.size());
    for (const auto& [n, nom] : caches)
    {
        ASSERT_EQ(sorties.count(n), 1u) << n;
        ACableOutput* s = sorties.at(n);
        EXPECT_EQ(pages::Decrit(s), (Ligne{"ACableOutput", n, -1, 0, 0, 21, 21, 9001, "Keyboard", 5})) << n;
        EXPECT_EQ(s->getName(), nom);
        EXPECT_EQ(s->getKindFlags(), ACable::kTrigger);
        // They belong to the registry only: the page does not hold them as components, so they are
        // never drawn.
        EXPECT_FALSE(b.page->containsComponent(s));
    }
}

// Note names count octaves from -2. Note 60 is 60 / 12 = 5 octaves up, and 5 - 2 gives C3; 127 is
// 10 octaves plus 7 semitones, which gives G8.
TEST(ZelkKeyboardPanel, SelectListsNameNotesAndVoices)
{
    const auto& notes = ZelkKeyboardLists::NoteNames();
    const std::vector<std::pair<int, std::string>> cas = {{0, "C-2"}, {1, "C#-2"}, {11, "B-2"}, {12, "C-1"},
                                                          {24, "C0"}, {59, "B2"},  {60, "C3"},  {61, "C#3"},
                                                          {119, "B7"}, {120, "C8"}, {127, "G8"}};
    for (const auto& [note, nom] : cas)
        EXPECT_STREQ(notes[static_cast<size_t>(note)], nom.c_str()) << note;

    // What the selects show: the entry of the stored value.
    PageClavier b;
    ASelect* zone = nullptr;
    ASelect* voix = nullptr;
    // The two selects are found by their index among the page's components.
    for (AComponent* c : b.page->getComponents())
        if (auto* s = dynamic_cast<ASelect*>(c))
        {
            if (s->getIndex() == 468)
                zone = s;
            if (s->getIndex() == 798)
                voix = s;
        }
    ASSERT_NE(zone, nullptr);
    ASSERT_NE(voix, nullptr);
    // On the zone select, 60/127 shows C3 and 1.0 shows the last note; on the voice select, 1.0
    // shows 32 and 0 shows 1.
    const struct
    {
        ASelect* select;
        float valeur;
        const char* texte;
    } montres[] = {{zone, 60.0f / 127.0f, "C3"}, {zone, 1.0f, "G8"}, {voix, 1.0f, "32"}, {voix, 0.0f, "1"}};
    for (const auto& m : montres)
    {
        b.Pose(m.select->getIndex(), m.valeur);
        // EntryOf can give a negative entry; the assertion stops the test before such a value is
        // used to index the list.
        const int entree = ASelect::EntryOf(m.select->getValue(), m.select->getCount());
        ASSERT_GE(entree, 0);
        EXPECT_STREQ(m.select->getEntries()[entree], m.texte) << m.valeur;
    }
}

// The three lamps start dark. Plugging a source into filter 2's input (582) lights only the second
// lamp. Neither setting 40 through the bench nor calling the page's setParameter directly moves
// them.
TEST(ZelkKeyboardPanel, FilterLampsFollowTheirInputsCable)
{
    PageClavier b(true);
    auto lampes = [&] {
        std::vector<int> etats;
        for (AComponent* c : b.page->getComponents())
            if (auto* l = dynamic_cast<ALamp*>(c))
                etats.push_back(l->getShownState());
        return etats;
    };
    EXPECT_EQ(lampes(), (std::vector<int>{0, 0, 0}));
    b.Pose(582, 0.0f); // oscillator 1's saw into filter 2
    EXPECT_EQ(lampes(), (std::vector<int>{0, 1, 0}));
    b.Pose(40, 0.3f); // another parameter reaching the page changes nothing
    b.page->setParameter(40, 1.0f);
    EXPECT_EQ(lampes(), (std::vector<int>{0, 1, 0}));
    // A lit lamp shows at least a short while before it may go dark.
    std::this_thread::sleep_for(std::chrono::milliseconds(composants::kDureeMinLampeMs + 20));
    b.Pose(582, -1.0f);
    EXPECT_EQ(lampes(), (std::vector<int>{0, 0, 0}));
}

// The page counts idle calls, refreshes the pad displays on every twelfth, and then sets the
// counter back to 0. The first display found is taken as pad 1's X, and its text is overwritten
// with a marker that the eleven earlier idles must leave alone.
TEST(ZelkKeyboardPanel, EveryTwelfthIdleRefreshesThePads)
{
    PageClavier b;
    ADisplay* pad1X = nullptr;
    for (AComponent* c : b.page->getComponents())
        if (auto* d = dynamic_cast<ADisplay*>(c); d != nullptr && pad1X == nullptr)
            pad1X = d;
    ASSERT_NE(pad1X, nullptr);
    pad1X->setText("stale");
    for (int passe = 1; passe <= 11; ++passe)
    {
        b.page->idle();
        EXPECT_EQ(pad1X->getText(), "stale") << passe;
    }
    b.page->idle();
    // The twelfth idle writes the pad's current text, which is empty on a fresh page.
    EXPECT_EQ(pad1X->getText(), "");
    EXPECT_EQ(b.page->getIdleCounter(), 0);
}

// Title and Message depend only on the build kind and on the date and time they are given. The two
// plug-in identities then decide whether the facade reports an effect build.
TEST(ZelkKeyboardPanel, AboutBoxShowsTitleAndVersionInBothBuilds)
{
    EXPECT_EQ(ZelkAbout::Title(false), "Korvane2");
    EXPECT_EQ(ZelkAbout::Title(true), "Korvane2 EFX");
    EXPECT_EQ(ZelkAbout::Message("Dec 14 2026", "17:00:00"), "2.7.3 765   64-bit\n\"5b9b605\"\n(Dec 14 2026 / 17:00:00)");

    for (const auto& [identite, effet] :
         {std::pair<const IdentiteGreffon*, bool>{&kIdentiteInstrument, false}, {&kIdentiteEffet, true}})
    {
        CKorvaner k(nullptr, *identite);
        EXPECT_EQ(ZelkInterface(&k, k.getEditor()).isEffectBuild(), effet);
    }

    PageClavier b;
    // The dialog stub is installed after the page is built, so the box the click opens goes to it.
    Boites boites;
    const auto avant = Arbre(*b.page);
    // The zone's press opens the box.
    b.page->mousePressed(886 + 5, 115 + 5, 2);
    b.page->mouseReleased(886 + 5, 115 + 5);
    ASSERT_EQ(boites.vues.size(), 1u);
    EXPECT_EQ(boites.vues[0].first, "Korvane2");
    EXPECT_TRUE(Forme(boites.vues[0].second, "2.7.3 765   64-bit\n\"5b9b605\"\n(Aaa ?9 9999 / 99:99:99)"))
        << boites.vues[0].second;
    // Showing the box must leave the page's components exactly as they were.
    EXPECT_EQ(Arbre(*b.page), avant);
}
