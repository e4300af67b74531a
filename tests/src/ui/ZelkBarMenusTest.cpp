// The toolbar's preset menus, renames and file operations over a library of
// two factory banks (A, B), two user banks (C, D) and "All", and over one of
// factory banks only.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../RouteEnregistree.h"
#include "BitmapManager.h"
#include "CMenuItem.h"
#include "COptionMenu.h"
#include "LearnDialogProvider.h"
#include "PresetFolders.h"
#include "PresetTree.h"
#include "ScriptedDialogs.h"
#include "TempDataRoot.h"
#include "ToolbarTextEdit.h"
#include "ZelkBar.h"
#include "ZelkInterface.h"

namespace
{
// Records the message boxes instead of showing them.
struct Messages : LearnDialogProvider
{
    // Installs itself as the current dialog provider for the fixture's lifetime, and uninstalls
    // itself on destruction.
    Messages() { SetCurrent(this); }
    ~Messages() override { SetCurrent(nullptr); }
    void showMessage(const juce::String& title, const juce::String& message) override
    {
        // Each message is kept as "title: message", which is the form the rename cases compare
        // against.
        vus.push_back((title + ": " + message).toStdString());
    }
    // Every confirmation is refused.
    bool askOkCancel(const juce::String&, const juce::String&, const juce::String&, const juce::String&) override
    {
        return false;
    }
    // Every text prompt is refused.
    bool askText(const juce::String&, const juce::String&, const juce::String&, const juce::String&,
                 const juce::String&, const juce::String&, const juce::String&, juce::String&) override
    {
        return false;
    }
    std::vector<std::string> vus;
};

using Banques = std::vector<std::pair<std::string, std::vector<std::string>>>;
// Banks whose names end in " FACTORY" are factory banks, and the menus show them without that
// ending. With "All" added, the library counts 5 banks.
const Banques kMixte = {{"A FACTORY", {"a0", "a1"}}, {"B FACTORY", {"b0"}}, {"C", {"c0", "c1"}}, {"D", {"d0"}}};

struct ZelkBarMenus : testing::Test
{
    // Members are built in declaration order, so the folders are written by Remplit, through fait,
    // before the shared tree is acquired in arbre.
    TempDataRoot racine;
    // Always true; it exists only so that Remplit runs in the initializer list.
    bool fait;
    PluginSpecific noms{"Korvane2", "ZELK"};
    PresetTree* arbre = PresetTree::AcquireShared(noms);
    route::Journal journal;
    route::MoteurEnregistreur moteur{journal};
    CKorvaner k{moteur};
    // A facade with no editor view.
    ZelkInterface f{&k, nullptr};
    Messages messages;
    ZelkBar* barre = nullptr;

    // By default the fixture starts on bank 2, "C", preset 0. The bar is built with no frame, no
    // bitmap and no panel, and the first idle builds its menus.
    explicit ZelkBarMenus(const Banques& banques = kMixte, long courante = 2) : fait(Remplit(racine, banques))
    {
        BitmapManager::regist();
        k.setEditor(std::make_unique<route::EditeurEnregistreur>(journal));
        k.AttacheArbre(arbre);
        f.setCurrentPreset(courante, 0, 0);
        barre = new ZelkBar(VSTGUI::CRect(0, 0, ZelkBar::kWidth, ZelkBar::kHeight), nullptr, nullptr, &f, nullptr);
        barre->idle();
    }
    ~ZelkBarMenus() override
    {
        // The bar is released with forget. The tree is detached from the plug-in before the shared
        // tree is released.
        barre->forget();
        k.AttacheArbre(nullptr);
        PresetTree::ReleaseShared();
        BitmapManager::unregist();
    }

    static bool Remplit(const TempDataRoot& r, const Banques& banques)
    {
        const PresetFolders p(r);
        for (int b = 0; b < int(banques.size()); ++b)
        {
            // Each bank gets one sub-bank, "S", and a trailing '\0' is appended to every name
            // handed to PresetFolders.
            p.Bank(b, banques[size_t(b)].first + '\0');
            p.SubBank(b, 0, std::string("S") + '\0');
            for (int i = 0; i < int(banques[size_t(b)].second.size()); ++i)
                p.Preset(b, 0, i, banques[size_t(b)].second[size_t(i)] + '\0');
        }
        return true;
    }
    // Reports the pick as the menu would, then idles so that the menus the test reads next are the
    // rebuilt ones.
    void Choisit(VSTGUI::COptionMenu* m, long v)
    {
        ASSERT_NE(m, nullptr);
        m->setValue(static_cast<float>(v));
        barre->valueChanged(m);
        barre->idle();
    }
    // Separators are included as "-", so the positions in the list are the menu's own positions.
    static std::vector<std::string> Titres(const VSTGUI::COptionMenu* m)
    {
        std::vector<std::string> t;
        for (long i = 0; i < m->getNbEntries(); ++i)
            t.push_back(m->getEntry(i)->getTitle());
        return t;
    }
    // Field 2 is the preset name and field 0 is the bank name, as the rename cases use them.
    void Renomme(int champ, const std::string& nom)
    {
        ToolbarTextEdit* c = barre->getNameField(champ);
        c->setText(nom.c_str());
        barre->valueChanged(c);
    }
    // Returns the first direct child control with that tag, or nullptr if there is none.
    VSTGUI::CControl* Tag(long tag) const
    {
        for (int i = 0; i < barre->getNbViews(); ++i)
            if (auto* c = dynamic_cast<VSTGUI::CControl*>(barre->getView(i)); c != nullptr && c->getTag() == tag)
                return c;
        return nullptr;
    }
    // Presses and releases a button, as a click does.
    void Clique(long tag)
    {
        VSTGUI::CControl* c = Tag(tag);
        ASSERT_NE(c, nullptr) << tag;
        for (float v : {1.0f, 0.0f})
        {
            c->setValue(v);
            barre->valueChanged(c);
        }
        barre->idle();
    }
    // Looks only in sub-bank 0, and returns -1 when no preset has that name.
    long Place(long banque, const std::string& nom)
    {
        for (long p = 0; p < f.getPresetCount(banque, 0); ++p)
            if (f.getPresetName(banque, 0, p) == nom)
                return p;
        return -1;
    }
    // The stored value of parameter 40 of a preset, read by selecting it.
    float Stocke(long banque, const std::string& nom)
    {
        // This has a side effect: the named preset becomes the current one.
        f.setCurrentPreset(banque, 0, Place(banque, nom));
        return k.getParameter(40);
    }
    VSTGUI::COptionMenu* SousMenu(VSTGUI::COptionMenu* m, long position)
    {
        // Returns nullptr when the menu has no entry at that position.
        return m->getEntry(position) != nullptr ? m->getEntry(position)->getSubmenu() : nullptr;
    }
};

// Factory banks only: nothing can be written until a bank is created.
struct ZelkBarUsine : ZelkBarMenus
{
    // Starts on bank 0, a factory bank.
    ZelkBarUsine() : ZelkBarMenus({{"A FACTORY", {"a0"}}, {"B FACTORY", {"b0"}}}, 0) {}
};
} // namespace

TEST_F(ZelkBarMenus, BrowseSideCarriesCreateAndDeleteEntriesOfWritableBanks)
{
    // The delete entry names the current bank. Position 7 is "New bank...", and picking it adds a
    // sixth bank to the five.
    EXPECT_EQ(Titres(barre->getBrowseMenu()),
              (std::vector<std::string>{"A", "B", "-", "C", "D", "All", "-", "New bank...", "-", "Delete bank \"C\""}));
    EXPECT_EQ(Titres(barre->getShownSubBankMenu()),
              (std::vector<std::string>{"c0", "c1", "-", "New preset...", "-", "Delete preset \"c0\""}));
    EXPECT_EQ(Titres(barre->getShownBankMenu()),
              (std::vector<std::string>{"S", "-", "New sub-bank...", "-", "Delete sub bank \"S\""}));
    EXPECT_EQ(Titres(barre->getSaveAsMenu()), (std::vector<std::string>{"C", "D", "-", "New bank..."}));

    Choisit(barre->getBrowseMenu(), 7);
    EXPECT_EQ(f.getBankCount(), 6) << "position 7 creates a bank";
}

TEST_F(ZelkBarMenus, PresetMenuCreatesAndDeletesPastItsPresets)
{
    // With 2 presets, position 3 is "New preset...". In general, position count + 1 creates a
    // preset and count + 3 deletes one.
    Choisit(barre->getShownSubBankMenu(), 3);
    ASSERT_EQ(f.getPresetCount(2, 0), 3);
    // Now three presets: 4 creates, 6 deletes the current one.
    const long courant = f.getCurrentPreset();
    const std::string nom = f.getPresetName(2, 0, courant);
    EXPECT_EQ(barre->getShownSubBankMenu()->getEntry(6)->getTitle(), "Delete preset \"" + nom + "\"");
    Choisit(barre->getShownSubBankMenu(), 6);
    EXPECT_EQ(f.getPresetCount(2, 0), 2);
    EXPECT_FALSE(f.presetNameExists(2, 0, nom.c_str()));
    Choisit(barre->getShownSubBankMenu(), 1);
    EXPECT_EQ(f.getCurrentPreset(), 1) << "an entry below the count selects";
}

TEST_F(ZelkBarMenus, RenamesCheckTheBankTheNameAndItsCharacters)
{
    const std::string usine = "Unable to rename: You cannot rename factory presets";
    const std::string prise = "Unable to rename: This name is already taken. Please choose another one.";
    const std::string invalide = "Unable to rename: This name contains invalid characters";
    const struct
    {
        long banque;
        int champ;
        std::string nom, message;
        bool renomme;
    } cas[] = {{0, 2, "Pad_(soft)", usine, false}, {2, 2, "c1", prise, false},  {2, 0, "D", prise, false},
               {2, 2, "a/b", invalide, false},     {2, 2, "a b", invalide, false}, {2, 2, "", invalide, false},
               {2, 2, "Pad_(soft)", "", true}};
    for (const auto& c : cas)
    {
        f.setCurrentPreset(c.banque, 0, 0);
        barre->idle();
        const std::string avant = f.getPresetName(c.banque, 0, 0);
        messages.vus.clear();
        Renomme(c.champ, c.nom);
        EXPECT_EQ(messages.vus, c.message.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.message})
            << c.nom;
        // The check is always against bank 2, so it turns true only at the last case.
        EXPECT_EQ(f.presetNameExists(2, 0, "Pad_(soft)"), c.renomme) << c.nom;
        if (!c.renomme)
        {
            EXPECT_EQ(std::string(barre->getNameField(2)->getText()), avant) << "refused: the stored name again";
        }
    }
}

TEST_F(ZelkBarUsine, NewBankFollowsTheBanksWhenNoBankIsWritable)
{
    // With no user bank there is no separator before "All" and no delete entry. The three banks
    // are followed by a separator, so position 3 + 1 = 4 is "New bank...".
    EXPECT_EQ(Titres(barre->getBrowseMenu()), (std::vector<std::string>{"A", "B", "All", "-", "New bank..."}));
    EXPECT_EQ(Titres(barre->getSaveAsMenu()), (std::vector<std::string>{"-", "New bank..."}));
    EXPECT_EQ(Titres(barre->getShownSubBankMenu()), (std::vector<std::string>{"a0"})) << "no entries in a factory bank";
    Choisit(barre->getBrowseMenu(), 4);
    EXPECT_EQ(f.countWritableBanks(), 1) << "position n + 1 creates a bank";
    EXPECT_EQ(Titres(barre->getBrowseMenu())[2], "-") << "the new bank follows a separator";
}

TEST_F(ZelkBarMenus, NewPresetEntriesStoreTheSoundInANewCurrentPreset)
{
    // "New preset..." of C's sub-bank: the preset menu, then the save side.
    for (bool sauve : {false, true})
    {
        const long avant = f.getPresetCount(2, 0);
        const float valeur = sauve ? 0.6f : 0.3f;
        f.setParameter(40, valeur);
        barre->idle();
        // The save side reaches the same sub-bank through two levels: the first entry of the
        // save-as menu is bank C, and its first entry is sub-bank S.
        VSTGUI::COptionMenu* menu =
            sauve ? SousMenu(SousMenu(barre->getSaveAsMenu(), 0), 0) : barre->getShownSubBankMenu();
        ASSERT_NE(menu, nullptr);
        // Here avant + 1 is "New preset..." in both menus.
        Choisit(menu, avant + 1);
        ASSERT_EQ(f.getPresetCount(2, 0), avant + 1) << sauve;
        const std::string nouveau = f.getPresetName(2, 0, f.getCurrentPreset());
        EXPECT_EQ(Titres(barre->getShownSubBankMenu())[size_t(f.getCurrentPreset())], nouveau);
        EXPECT_EQ(std::string(barre->getNameField(2)->getText()), nouveau) << "stored, so not marked";
        EXPECT_NEAR(k.getParameter(40), valeur, 1e-4f) << "the sound stays";
        // Loading c0 first replaces the live sound, so the reread that follows comes from what was
        // stored.
        Stocke(2, "c0");
        EXPECT_NEAR(Stocke(2, nouveau), valeur, 1e-4f) << sauve;
    }
}

TEST_F(ZelkBarMenus, SaveWritesOnlyIntoAUserBank)
{
    // Bank 4 is "All": a preset browsed there is saved into the bank it
    // lives in, unless that one is a factory bank.
    const struct
    {
        long banque;
        long origine;
        const char* preset;
        bool ecrit;
    } cas[] = {{0, 0, "a0", false}, {2, 2, "c1", true}, {4, 0, "a1", false}, {4, 2, "c0", true}};
    for (const auto& c : cas)
    {
        const float stockee = Stocke(c.origine, c.preset);
        Stocke(c.banque, c.preset);
        // The new value is kept at least about 0.3 away from the stored one, so a write shows in
        // the reread.
        const float nouvelle = stockee < 0.5f ? 0.8f : 0.2f;
        f.setParameter(40, nouvelle);
        barre->idle();
        Clique(ZelkBar::kTagSave);
        EXPECT_EQ(f.presetMark().IsModified(), !c.ecrit) << c.preset;
        // A refused save keeps the "* " modified mark on the name.
        EXPECT_EQ(std::string(barre->getNameField(2)->getText()), (c.ecrit ? "" : "* ") + std::string(c.preset));
        // Another preset of the same kind is loaded so that the reread comes from storage.
        Stocke(c.origine == 0 ? 1 : 3, c.origine == 0 ? "b0" : "d0");
        EXPECT_NEAR(Stocke(c.origine, c.preset), c.ecrit ? nouvelle : stockee, 1e-4f) << c.preset;
    }
}

TEST_F(ZelkBarMenus, ExportMenuWritesTheCurrentItemAndImportAddsItsBank)
{
    ScriptedDialogs dialogues;
    f.setCurrentPreset(2, 0, 1);
    barre->idle();
    const struct
    {
        long entree;
        const char* propose;
        const char* fichier;
    } cas[] = {{ZelkBar::kExportBank, "C", "banque.kpt"},
               {ZelkBar::kExportSubBank, "S", "sous.kpt"},
               {ZelkBar::kExportPreset, "c1", "preset.kpt"},
               {3, "", "rien.kpt"}};
    for (const auto& c : cas)
    {
        dialogues.lastProposed.clear();
        dialogues.answer = racine.At(c.fichier);
        Choisit(dynamic_cast<VSTGUI::COptionMenu*>(Tag(ZelkBar::kTagExportMenu)), c.entree);
        EXPECT_EQ(dialogues.lastProposed, c.propose) << c.entree;
        EXPECT_EQ(racine.Exists(c.fichier), *c.propose != '\0') << c.entree;
    }

    dialogues.answer.clear();
    Clique(ZelkBar::kTagImport);
    // An empty answer stands for a cancelled dialog.
    EXPECT_EQ(f.getBankCount(), 5) << "a cancelled dialog imports nothing";
    dialogues.answer = racine.At("banque.kpt");
    Clique(ZelkBar::kTagImport);
    ASSERT_EQ(f.getBankCount(), 6);
    EXPECT_EQ(Titres(barre->getBrowseMenu()),
              (std::vector<std::string>{"A", "B", "-", "C", "C0", "D", "All", "-", "New bank...", "-",
                                        "Delete bank \"C\""}))
        << "the imported bank is in the menus after the next idle";
    EXPECT_TRUE(dialogues.warnings.empty());

    // A file whose bank record is damaged is refused, and the user is told.
    std::string abime = racine.ReadFile("banque.kpt");
    const size_t bank = abime.find("BANK");
    ASSERT_NE(bank, std::string::npos);
    // Only the first "BANK" tag is changed.
    abime.replace(bank, 4, "BNK1");
    racine.WriteFile("abime.kpt", abime);
    dialogues.answer = racine.At("abime.kpt");
    Clique(ZelkBar::kTagImport);
    EXPECT_EQ(f.getBankCount(), 6);
    EXPECT_EQ(dialogues.warnings, std::vector<std::string>{"Import failed: Your file seems to be corrupted !"});
}

TEST_F(ZelkBarMenus, APickFromMenusBuiltBeforeTheLibraryChangedOnlyRebuilds)
{
    // Another process adds a preset in front of C's sub-bank, and the tree
    // poll reloads the library; then the old preset menu reports a pick.
    PresetTree autre(noms);
    const struct
    {
        // Position -1 stands for entry 0. Otherwise presets - 1 + apres gives the old menu's
        // position: 2 is "New preset..." and 4 is the delete entry.
        long apres; // the entry picked, counted from the last preset shown: 0 selects, 2 creates, 4 deletes
        std::string ajoute;
    } cas[] = {{-1, "a2"}, {2, "a1"}, {4, "a0"}};
    for (const auto& c : cas)
    {
        f.setCurrentPreset(2, 0, Place(2, "c0"));
        f.setParameter(40, 0.3f);
        barre->idle();
        VSTGUI::COptionMenu* ancien = barre->getShownSubBankMenu();
        const long presets = f.getPresetCount(2, 0);
        std::string nom = c.ajoute;
        // A second tree over the same names adds the preset in front of C's presets, at position
        // 0, as the ASSERT below checks.
        ASSERT_EQ(autre.CreerRepertoireInstrument(nom, 2, 0), 0);
        arbre->UpdateSessionTree();
        ASSERT_EQ(Place(2, c.ajoute), 0) << "the positions moved";
        Choisit(ancien, c.apres < 0 ? 0 : presets - 1 + c.apres);
        EXPECT_EQ(f.getPresetCount(2, 0), presets + 1) << c.apres;
        // The edit to parameter 40 keeps the mark, which shows that no preset was loaded.
        EXPECT_TRUE(f.presetMark().IsModified()) << c.apres << ": nothing selected";
        EXPECT_EQ(Titres(barre->getShownSubBankMenu())[0], c.ajoute) << "rebuilt";
    }
}

TEST_F(ZelkBarMenus, ADeleteWhoseCaptionNoLongerNamesTheCurrentItemOnlyRebuilds)
{
    // The selection moves (by the host, say) after the menus were built.
    const struct
    {
        bool banque;
        long b, p;
        std::string legende;
    } cas[] = {{false, 2, 1, "Delete preset \"c1\""}, {true, 3, 0, "Delete bank \"D\""}};
    for (const auto& c : cas)
    {
        f.setCurrentPreset(2, 0, 0);
        barre->idle();
        VSTGUI::COptionMenu* ancien = c.banque ? barre->getBrowseMenu() : barre->getShownSubBankMenu();
        // In the old menus, 9 is the bank delete entry and 5 is the preset delete entry, both
        // built for C and c0.
        const long position = c.banque ? 9 : 5;
        // The selection is moved after the menus were built, so the old delete caption no longer
        // names the current item and nothing is deleted.
        f.setCurrentPreset(c.b, 0, c.p);
        Choisit(ancien, position);
        EXPECT_EQ(f.getBankCount(), 5) << c.legende;
        EXPECT_EQ(f.getPresetCount(2, 0), 2) << c.legende;
        VSTGUI::COptionMenu* nouveau = c.banque ? barre->getBrowseMenu() : barre->getShownSubBankMenu();
        EXPECT_EQ(nouveau->getEntry(position)->getTitle(), c.legende) << "rebuilt for the new selection";
    }
}

TEST_F(ZelkBarMenus, RenamesCutNamesToWhatTheLibraryKeepsBeforeTheChecks)
{
    const std::string prise = "Unable to rename: This name is already taken. Please choose another one.";
    const std::string x31(31, 'x');
    const struct
    {
        long banque;
        std::string avant, nom, message, garde;
    } cas[] = {{2, "c0", x31 + "123456789", "", x31},
               {2, "c1", x31 + "987654321", prise, "c1"},
               {3, "d0", std::string(255, 'y'), "", std::string(31, 'y')}};
    for (const auto& c : cas)
    {
        f.setCurrentPreset(c.banque, 0, Place(c.banque, c.avant));
        barre->idle();
        messages.vus.clear();
        Renomme(2, c.nom);
        EXPECT_EQ(messages.vus, c.message.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.message})
            << c.avant;
        EXPECT_GE(Place(c.banque, c.garde), 0) << c.avant;
        EXPECT_EQ(std::string(barre->getNameField(2)->getText()), c.garde) << c.avant;
    }
}
