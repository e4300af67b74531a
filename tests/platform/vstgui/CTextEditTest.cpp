/*
 * Drives CTextEdit through a headless CFrame with simulated presses and keys. A press on the field
 * starts an edit; keys sent to the frame reach the field while it holds the focus; return, enter,
 * escape or a press elsewhere end the edit. The listener records the field's text at each report,
 * so a test sees whether a change was reported and with what text.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CControlListener.h"
#include "CFrame.h"
#include "CTextEdit.h"
#include "VstKeyCode.h"

using VSTGUI::CPoint;
using VSTGUI::CRect;

namespace
{
struct EcouteurTexte : VSTGUI::CControlListener
{
    std::vector<std::string> textes;
    void valueChanged(VSTGUI::CControl* c) override
    {
        // Copies the field's text at the moment of the report.
        textes.push_back(static_cast<VSTGUI::CTextEdit*>(c)->getText());
    }
};

// A headless frame with one name field at (0, 0, 90, 17).
struct Champ
{
    EcouteurTexte e;
    VSTGUI::CFrame cadre{CRect(0, 0, 200, 40)};
    VSTGUI::CTextEdit* champ = new VSTGUI::CTextEdit(CRect(0, 0, 90, 17), &e, 22, "Pad");
    Champ() { cadre.addView(champ); }

    void Clic(int x, int y)
    {
        CPoint p(x, y);
        // A full press and release, as a click.
        cadre.onMouseDown(p, VSTGUI::kLButton);
        cadre.onMouseUp(p, VSTGUI::kLButton);
    }
    void Touche(int caractere, unsigned char virt = 0)
    {
        VstKeyCode k;
        k.character = caractere;
        k.virt = virt;
        cadre.onKeyDown(k);
    }
    void Tape(const std::string& s)
    {
        for (char c : s)
            Touche(c);
    }
};
} // namespace

TEST(CTextEdit, EditEndsByReturnEscapeOrAPressElsewhere)
{
    struct Cas
    {
        const char* nom;
        void (*fin)(Champ&);
        std::vector<std::string> entendus;
        const char* texte;
    };
    // Escape drops the edit, restores "Pad" and reports nothing; the other three keep the typed
    // text and report it once.
    const Cas cas[] = {
        {"return", [](Champ& c) { c.Touche(0, kVKeyReturn); }, {"Pa_(soft)"}, "Pa_(soft)"},
        {"enter", [](Champ& c) { c.Touche(0, kVKeyEnter); }, {"Pa_(soft)"}, "Pa_(soft)"},
        {"escape", [](Champ& c) { c.Touche(0, kVKeyEscape); }, {}, "Pad"},
        {"press elsewhere", [](Champ& c) { c.Clic(150, 30); }, {"Pa_(soft)"}, "Pa_(soft)"},
    };
    for (const Cas& c : cas)
    {
        Champ f;
        // A press on the field starts the edit.
        f.Clic(5, 5);
        ASSERT_TRUE(f.champ->isEditing()) << c.nom;
        // Backspace removes the "d" of "Pad".
        f.Touche(0, kVKeyBack);
        f.Tape("_(soft)");
        EXPECT_EQ(f.champ->getEditedText(), "Pa_(soft)");
        c.fin(f);
        EXPECT_FALSE(f.champ->isEditing()) << c.nom;
        EXPECT_EQ(f.cadre.getFocusView(), nullptr) << c.nom;
        EXPECT_EQ(f.e.textes, c.entendus) << c.nom;
        EXPECT_STREQ(f.champ->getText(), c.texte) << c.nom;
    }
}

TEST(CTextEdit, UnchangedTextIsNotReportedAndLengthIsCapped)
{
    Champ f;
    f.Clic(5, 5);
    // Ending an edit that changed nothing reports nothing.
    f.Touche(0, kVKeyReturn);
    EXPECT_TRUE(f.e.textes.empty());

    f.Clic(5, 5);
    // 300 characters, more than the field keeps.
    f.Tape(std::string(300, 'x'));
    f.Touche(0, kVKeyReturn);
    EXPECT_EQ(std::string(f.champ->getText()).size(), VSTGUI::CTextEdit::kMaxText);
    // One more char for the terminator.
    char tampon[VSTGUI::CTextEdit::kMaxText + 1];
    f.champ->getText(tampon);
    EXPECT_EQ(std::string(tampon), f.champ->getText());

    // Keys without an edit are left to others.
    VstKeyCode k;
    k.character = 'a';
    // −1 means the key was not handled.
    EXPECT_EQ(f.champ->onKeyDown(k), -1);
}

TEST(CTextEdit, RemovingTheEditedFieldClearsTheFocus)
{
    Champ f;
    f.Clic(5, 5);
    // The field is removed, with deletion, while it is being edited.
    f.cadre.removeView(f.champ, true);
    EXPECT_EQ(f.cadre.getFocusView(), nullptr);
    // A key after the removal reaches no field, so nothing is reported.
    f.Touche('a');
    EXPECT_TRUE(f.e.textes.empty());
}
