// The toolbar's preset menus and renames over a library of two factory
// banks (A, B), two user banks (C, D) and "All".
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
#include "TempDataRoot.h"
#include "ToolbarTextEdit.h"
#include "ZelkBar.h"
#include "ZelkInterface.h"

namespace
{
// Records the message boxes instead of showing them.
struct Messages : LearnDialogProvider
{
    Messages() { SetCurrent(this); }
    ~Messages() override { SetCurrent(nullptr); }
    void showMessage(const juce::String& title, const juce::String& message) override
    {
        vus.push_back((title + ": " + message).toStdString());
    }
    bool askOkCancel(const juce::String&, const juce::String&, const juce::String&, const juce::String&) override
    {
        return false;
    }
    bool askText(const juce::String&, const juce::String&, const juce::String&, const juce::String&,
                 const juce::String&, const juce::String&, const juce::String&, juce::String&) override
    {
        return false;
    }
    std::vector<std::string> vus;
};

struct ZelkBarMenus : testing::Test
{
    TempDataRoot racine;
    bool fait = Remplit(racine);
    PluginSpecific noms{"Korvane2", "ZELK"};
    PresetTree* arbre = PresetTree::AcquireShared(noms);
    route::Journal journal;
    route::MoteurEnregistreur moteur{journal};
    CKorvaner k{moteur};
    ZelkInterface f{&k, nullptr};
    Messages messages;
    ZelkBar* barre = nullptr;

    ZelkBarMenus()
    {
        BitmapManager::regist();
        k.setEditor(std::make_unique<route::EditeurEnregistreur>(journal));
        k.AttacheArbre(arbre);
        f.setCurrentPreset(2, 0, 0);
        barre = new ZelkBar(VSTGUI::CRect(0, 0, ZelkBar::kWidth, ZelkBar::kHeight), nullptr, nullptr, &f, nullptr);
        barre->idle();
    }
    ~ZelkBarMenus() override
    {
        barre->forget();
        k.AttacheArbre(nullptr);
        PresetTree::ReleaseShared();
        BitmapManager::unregist();
    }

    static bool Remplit(const TempDataRoot& r)
    {
        const PresetFolders p(r);
        const std::vector<std::pair<std::string, std::vector<std::string>>> banques = {
            {"A FACTORY", {"a0", "a1"}}, {"B FACTORY", {"b0"}}, {"C", {"c0", "c1"}}, {"D", {"d0"}}};
        for (int b = 0; b < int(banques.size()); ++b)
        {
            p.Bank(b, banques[size_t(b)].first + '\0');
            p.SubBank(b, 0, std::string("S") + '\0');
            for (int i = 0; i < int(banques[size_t(b)].second.size()); ++i)
                p.Preset(b, 0, i, banques[size_t(b)].second[size_t(i)] + '\0');
        }
        return true;
    }
    void Choisit(VSTGUI::COptionMenu* m, long v)
    {
        ASSERT_NE(m, nullptr);
        m->setValue(static_cast<float>(v));
        barre->valueChanged(m);
        barre->idle();
    }
    static std::vector<std::string> Titres(const VSTGUI::COptionMenu* m)
    {
        std::vector<std::string> t;
        for (long i = 0; i < m->getNbEntries(); ++i)
            t.push_back(m->getEntry(i)->getTitle());
        return t;
    }
    void Renomme(int champ, const std::string& nom)
    {
        ToolbarTextEdit* c = barre->getNameField(champ);
        c->setText(nom.c_str());
        barre->valueChanged(c);
    }
};
} // namespace

TEST_F(ZelkBarMenus, BrowseSideCarriesCreateAndDeleteEntriesOfWritableBanks)
{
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
        EXPECT_EQ(f.presetNameExists(2, 0, "Pad_(soft)"), c.renomme) << c.nom;
        if (!c.renomme)
        {
            EXPECT_EQ(std::string(barre->getNameField(2)->getText()), avant) << "refused: the stored name again";
        }
    }
}
