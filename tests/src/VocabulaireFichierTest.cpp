/*
 * Checks the vocabulary of file keys. For each parameter index it holds a key string, a kind and
 * possibly a cable input jack, with two reverse lookups from key to index: "known" and "stored".
 * Fixed counts pin the size of each kind and of each lookup. Other tests check each key's format
 * and uniqueness, agreement with the connection table's inputs, and the few keys where the two
 * lookups disagree.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <set>
#include <string>

#include "ParamIndexMap.h"
#include "TableConnexions.h"
#include "VocabulaireFichier.h"

namespace VF = VocabulaireFichier;

TEST(VocabulaireFichier, CountsOfKeysByKindAndByLookup)
{
    // Indexed by GenreCle cast to int; the tests read five kinds, and Aucune is the one for
    // indexes with no key.
    int parGenre[5] = {};
    int connues = 0;
    int stockees = 0;
    for (long i = 0; i < kNbrParametres; ++i)
    {
        ++parGenre[int(VF::Genre(i))];
        const char* cle = VF::Cle(i);
        // An empty key means the index has no key, so both lookups are skipped.
        if (cle[0] == '\0')
            continue;
        connues += VF::IndexDeCleConnue(cle) >= 0 ? 1 : 0;
        stockees += VF::IndexDeCleStockee(cle) >= 0 ? 1 : 0;
    }
    // The three selector keys resolve through the known lookup but never through the stored one.
    for (const char* selecteur : {kCleSelecteurFichier, kCleSelecteurBanque, kCleSelecteurInstrument})
    {
        connues += VF::IndexDeCleConnue(selecteur) >= 0 ? 1 : 0;
        EXPECT_EQ(VF::IndexDeCleStockee(selecteur), -1) << selecteur;
    }
    EXPECT_EQ(parGenre[int(GenreCle::Valeur)], 572);
    EXPECT_EQ(parGenre[int(GenreCle::Brouillee)], 15);
    EXPECT_EQ(parGenre[int(GenreCle::Cable)], 190);
    EXPECT_EQ(parGenre[int(GenreCle::Momentanee)], 13);
    EXPECT_EQ(kNbrParametres - parGenre[int(GenreCle::Aucune)], 790);
    // The two totals differ because each lookup has keys the other lacks; LINK2_SUPERMIXE is
    // stored only and ON_LFO_SEQUENCEUR is known only.
    EXPECT_EQ(connues, 746);
    EXPECT_EQ(stockees, 777);
    // A negative index is among those that get the empty key.
    for (long i : {243L, 244L, 356L, 456L, 460L, 464L, 696L, 697L, 698L, -1L, 799L})
        EXPECT_STREQ(VF::Cle(i), "") << i;
}

TEST(VocabulaireFichier, KeysAreUniqueUpperCaseWordsOfAtMost29Characters)
{
    std::set<std::string> vues;
    for (long i = 0; i < kNbrParametres; ++i)
    {
        const std::string cle = VF::Cle(i);
        if (cle.empty())
            continue;
        // std::set::insert reports false in .second when the key was already seen.
        EXPECT_TRUE(vues.insert(cle).second) << cle;
        EXPECT_LE(cle.size(), size_t(kLongueurMaxCle)) << cle;
        // The cast to unsigned char keeps isupper and isdigit defined for bytes above 127.
        for (char c : cle)
            EXPECT_TRUE(std::isupper(static_cast<unsigned char>(c)) || std::isdigit(static_cast<unsigned char>(c))
                        || c == '_')
                << cle;
    }
    // This key has exactly 29 characters, the limit.
    EXPECT_STREQ(VF::Cle(756), "INPUT_TRIG_OFF_LFO_SEQUENCEUR");
}

// The key table states each cable's input jack; the parameter model's
// connection table states it too, and the two must agree everywhere.
TEST(VocabulaireFichier, CableKeysDriveTheInputsOfTheConnectionTable)
{
    for (long i = 0; i < kNbrParametres; ++i)
    {
        EXPECT_EQ(VF::EntreeCable(i), EntreeDuParametre(i)) << i << " " << VF::Cle(i);
        // An index has a non-negative input jack exactly when its kind is Cable.
        EXPECT_EQ(VF::Genre(i) == GenreCle::Cable, EntreeDuParametre(i) >= 0) << i;
    }
    struct Cas
    {
        const char* cle;
        long index;
        long entree;
    };
    for (const Cas& c : {Cas{"INPUT_FM_SAMPLE1", 771, 179}, Cas{"INPUT_TRIGG_SAMPLE1", 772, 178},
                         Cas{"INPUT_FM_SAMPLE2", 774, 182}, Cas{"INPUT_TRIGG_SAMPLE2", 775, 181},
                         Cas{"IN_FM1_OSC1", 588, 0}})
    {
        EXPECT_EQ(VF::IndexDeCleConnue(c.cle), c.index) << c.cle;
        EXPECT_EQ(VF::EntreeCable(c.index), c.entree) << c.cle;
    }
}

TEST(VocabulaireFichier, LookupsKeepTheChorusPairMixerKeysAndSelectorsAsStored)
{
    // For the chorus pair, the stored keys are swapped relative to the known ones: CHORUS_DRY is
    // 286 when known but 287 when stored. ParametrePorte maps 286 to 287 and leaves an ordinary
    // index such as 5 unchanged.
    EXPECT_EQ(VF::IndexDeCleConnue("CHORUS_DRY"), 286);
    EXPECT_EQ(VF::IndexDeCleStockee("CHORUS_DRY"), 287);
    EXPECT_EQ(VF::IndexDeCleStockee("CHORUS_WET"), 286);
    EXPECT_EQ(VF::ParametrePorte(286), 287);
    EXPECT_EQ(VF::ParametrePorte(5), 5);
    EXPECT_EQ(VF::IndexDeCleConnue("LINK2_SUPERMIXE"), -1);
    EXPECT_EQ(VF::IndexDeCleStockee("LINK2_SUPERMIXE"), 526);
    EXPECT_EQ(VF::IndexDeCleConnue("FICHIER_MENU"), 696);
    EXPECT_EQ(VF::IndexDeCleConnue("ON_LFO_SEQUENCEUR"), 358);
    EXPECT_EQ(VF::IndexDeCleStockee("ON_LFO_SEQUENCEUR"), -1);
    // Lookup is exact: other case, a trailing space or a null pointer all give −1.
    EXPECT_EQ(VF::IndexDeCleConnue("temps_attaque_vca1"), -1);
    EXPECT_EQ(VF::IndexDeCleConnue("TEMPS_ATTAQUE_VCA1 "), -1);
    EXPECT_EQ(VF::IndexDeCleConnue(nullptr), -1);
    EXPECT_TRUE(VF::EstBrouillee(0));
    EXPECT_TRUE(VF::EstBrouillee(322));
    EXPECT_FALSE(VF::EstBrouillee(345));
    EXPECT_FALSE(VF::EstBrouillee(1));
}
