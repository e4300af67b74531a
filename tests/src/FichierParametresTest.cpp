/*
 * Tests the text parameter file by writing a record, reading it back, and comparing the results.
 * Each test runs in its own temporary folder. Enregistrement acts as both the writer's source and
 * the reader's target, and it keeps only the indices that were actually assigned. This lets a test
 * tell a line that was applied from one that was skipped. The cases cover header and attribute
 * lines, the format of each kind of key, random round trips, and malformed or overlong input.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>
#include <random>
#include <string>

#include "CJuceFileIO.h"
#include "CPreset.h"
#include "FichierParametres.h"
#include "ParamIndexMap.h"
#include "PluginSpecific.h"
#include "VocabulaireFichier.h"

namespace
{
namespace VF = VocabulaireFichier;

// A sparse record backed by a map: unset indices read as 0, and cable values are spelled OUT<n> or
// None.
class Enregistrement : public FichierParametres::Source, public FichierParametres::Cible
{
public:
    float Valeur(long index) const override
    {
        // An absent index reads as 0.0f, which is why unset keys are still written, for example
        // "ON_LFO_SEQUENCEUR 0.000000e+00".
        const auto found = valeurs.find(index);
        return found != valeurs.end() ? found->second : 0.0f;
    }
    std::string SortieBranchee(long index) const override
    {
        const auto found = valeurs.find(index);
        // Only non-negative values name an output, truncated to int (94 gives "OUT94"); -1 gives
        // "None".
        return found != valeurs.end() && found->second >= 0 ? "OUT" + std::to_string(int(found->second)) : "None";
    }
    void Affecte(long index, float valeur) override { valeurs[index] = valeur; }
    long IndexSortie(const char* nom) const override
    {
        // atol reads the digits after "OUT", so "OUT12" gives 12; any other name, such as "Bogus",
        // gives -1.
        return std::strncmp(nom, "OUT", 3) == 0 ? std::atol(nom + 3) : -1;
    }
    std::map<long, float> valeurs;
};

class FichierTest : public ::testing::Test
{
protected:
    FichierTest()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "korvane-fichier-XXXXXX").string();
        // mkdtemp rewrites the trailing XXXXXX in place, which is why the pattern is passed as a
        // writable buffer.
        dossier_ = ::mkdtemp(pattern.data());
        chemin_ = dossier_ + "/Parametres";
    }
    ~FichierTest() override { std::filesystem::remove_all(dossier_); }

    // The three names become the three header lines. An ASSERT inside this void helper only
    // returns from the helper, not from the test.
    void Ecrit(const Enregistrement& source, const CPreset* attributs = nullptr)
    {
        CJuceFileIO io(&names_);
        ASSERT_EQ(io.OpenAbsolute(chemin_.c_str(), "wb"), 0);
        EXPECT_EQ(FichierParametres::Ecrit(io, {"Bank", "Sub", "Lead"}, attributs, source), 0);
        ASSERT_EQ(io.Close(), 0);
    }
    void EcritTexte(const std::string& texte) { std::ofstream(chemin_, std::ios::binary) << texte; }
    std::string Texte()
    {
        std::ifstream in(chemin_, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    Enregistrement Lit(CPreset* attributs = nullptr)
    {
        Enregistrement cible;
        CJuceFileIO io(&names_);
        // EXPECT is used rather than ASSERT because ASSERT cannot be used in a function that
        // returns a value.
        EXPECT_EQ(io.OpenAbsolute(chemin_.c_str(), "rt"), 0);
        EXPECT_EQ(FichierParametres::Lit(io, cible, attributs), 0);
        io.Close();
        return cible;
    }

    PluginSpecific names_{"Korvane2", "ZELK"};
    std::string dossier_;
    std::string chemin_;
};

// memcpy copies the float's bytes without breaking aliasing rules, so two values compare equal
// only when every bit matches.
uint32_t Bits(float f)
{
    uint32_t b = 0;
    std::memcpy(&b, &f, 4);
    return b;
}
} // namespace

TEST_F(FichierTest, RandomValuesRoundTripExactWhereEncodedAndToSevenDigitsElsewhere)
{
    // A fixed seed makes every run write the same values.
    std::mt19937 hasard(20);
    std::uniform_real_distribution<float> valeur(-10.0f, 10.0f);
    Enregistrement source;
    for (long i = 0; i < kNbrParametres; ++i)
        source.valeurs[i] = VF::Genre(i) == GenreCle::Cable ? float(int(hasard() % 160) - 1) : valeur(hasard);
    Ecrit(source);
    const Enregistrement lu = Lit();
    for (long i = 0; i < kNbrParametres; ++i)
    {
        const GenreCle genre = VF::Genre(i);
        // A key's value is compared at the slot ParametrePorte gives for it, not at its own index.
        const long slot = VF::ParametrePorte(i);
        if (genre == GenreCle::Aucune || genre == GenreCle::Momentanee)
        {
            // Keys of these kinds set no index of their own, except indices 286 and 287, which the
            // reader still fills.
            EXPECT_EQ(lu.valeurs.count(i), i == 286 || i == 287 ? 1u : 0u) << i;
            continue;
        }
        ASSERT_EQ(lu.valeurs.count(slot), 1u) << i << " " << VF::Cle(i);
        const float attendu = source.valeurs.at(slot);
        // Scrambled and cable values must come back bit for bit. The others are written with seven
        // significant digits, so a relative error of 1e-6 is allowed; for 7.5 that is 7.5e-6.
        if (genre == GenreCle::Brouillee || genre == GenreCle::Cable)
            EXPECT_EQ(Bits(lu.valeurs.at(slot)), Bits(attendu)) << i;
        else
            EXPECT_NEAR(lu.valeurs.at(slot), attendu, std::fabs(attendu) * 1e-6f) << i;
    }
}

TEST_F(FichierTest, WritesTheHeaderAttributesAndEachKindOfLine)
{
    Enregistrement source;
    source.valeurs[1] = 0.5f;
    source.valeurs[287] = 0.25f; // CHORUS_DRY carries the wet level
    source.valeurs[588] = 94;
    source.valeurs[358] = 1.0f;
    CPreset preset;
    preset.ConsiderAttribut("tempo=120");
    Ecrit(source, &preset);
    const std::string texte = Texte();
    // rfind with a start position of 0 only matches at the start, so this checks that the file
    // begins with the header and the attribute line.
    EXPECT_EQ(texte.rfind("Nom du fichier      : Bank\nNom de la banque    : Sub\nNom de l'instrument : Lead\n"
                          "@ATTR tempo=120\n",
                          0),
              0u);
    EXPECT_NE(texte.find("\nTEMPS_SLOP_VCA1 5.000000e-01\n"), std::string::npos);
    EXPECT_NE(texte.find("\nCHORUS_DRY 2.500000e-01\n"), std::string::npos);
    EXPECT_NE(texte.find("\nIN_FM1_OSC1 OUT94\n"), std::string::npos);
    EXPECT_NE(texte.find("\nIN_FM2_OSC1 None\n"), std::string::npos);
    EXPECT_NE(texte.find("\nON_LFO_SEQUENCEUR 0.000000e+00\n"), std::string::npos);
    EXPECT_EQ(texte.find("FICHIER_MENU"), std::string::npos);
    int lignesBrouillees = 0;
    // ++at moves past each match, so the same line is never counted twice.
    for (size_t at = 0; (at = texte.find("\nTEMPS_ATTAQUE_VCA1 ", at)) != std::string::npos; ++at)
        ++lignesBrouillees;
    EXPECT_EQ(lignesBrouillees, 4);
}

TEST_F(FichierTest, ReadsOldDecimalsCommentsAttributesAndDropsACutLastLine)
{
    // The last line has no newline, so it counts as cut off. The repeated "@ATTR a=2" does not
    // replace a=1, which leaves two attributes, a=1 and b=x.
    EcritTexte("Nom du fichier      : B\n# note\n@ATTR a=1\nNom de la banque    : S\n@ATTR a=2\n@ATTR b=x\n"
               "TEMPS_ATTAQUE_VCA1 5.000000e-01\n#note 7\nTEMPS_SLOP_VCA1 nan\nTEMPS_DECAY_VCA1 inf\n"
               "UNKNOWN_KEY 3\nINPUT_VCA1 OUT12\nINPUT_VCA2 Bogus\nON_LFO_SEQUENCEUR 1\nVOLUME_VCA1 0.75");
    CPreset preset;
    const Enregistrement lu = Lit(&preset);
    EXPECT_EQ(lu.valeurs.at(0), 0.5f);
    // A nan or inf value leaves the slot unassigned rather than storing it.
    EXPECT_EQ(lu.valeurs.count(1), 0u); // not finite: keeps its value
    EXPECT_EQ(lu.valeurs.count(2), 0u);
    EXPECT_EQ(lu.valeurs.at(660), 12.0f);
    EXPECT_EQ(lu.valeurs.at(661), -1.0f);
    EXPECT_EQ(lu.valeurs.count(358), 0u);
    EXPECT_EQ(lu.valeurs.count(6), 0u); // cut off by the end of the data
    ASSERT_EQ(preset.GetNbAttributs(), 2);
    EXPECT_STREQ(preset.GetAttributAt(0)->GetValue(), "1");
    EXPECT_STREQ(preset.GetAttributAt(1)->GetAttr(), "b");
}

TEST_F(FichierTest, LongNamesAndTokensStayWithinTheirBuffers)
{
    const std::string longName(300, 'n');
    {
        CJuceFileIO io(&names_);
        ASSERT_EQ(io.OpenAbsolute(chemin_.c_str(), "wb"), 0);
        Enregistrement source;
        EXPECT_EQ(FichierParametres::Ecrit(io, {longName, "S", "P"}, nullptr, source), 0);
        io.Close();
    }
    const std::string texte = Texte();
    // A header line longer than the buffer is cut, so its newline falls at kTailleLigne - 1.
    EXPECT_EQ(texte.find('\n'), FichierParametres::kTailleLigne - 1);

    // The 255-character key and the 300-digit number are both dropped, and reading resumes
    // correctly at the next line.
    EcritTexte(std::string(255, 'K') + " 1\nVOLUME_VCA1 " + std::string(300, '9') + "\nVOLUME_VCA2 0.5\n");
    const Enregistrement lu = Lit();
    EXPECT_EQ(lu.valeurs.count(6), 0u);
    EXPECT_EQ(lu.valeurs.at(14), 0.5f);

    // A number beyond the float range is an infinity, not stored.
    EcritTexte("VOLUME_VCA1 1e200\nVOLUME_VCA2 1e-200\n");
    const Enregistrement bornes = Lit();
    EXPECT_EQ(bornes.valeurs.count(6), 0u);
    // 1e-200 underflows to 0 and is stored, unlike the overflow case.
    EXPECT_EQ(bornes.valeurs.at(14), 0.0f);
}
