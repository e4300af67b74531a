// Keyboard-follow zones and the engine's trigger outputs, driven through
// commands, notes and blocks.
#include <gtest/gtest.h>

#include <cmath>

#include "MoteurFixture.h"

using namespace moteurtest;

namespace
{
constexpr float kFrequenceBase = 261.62f;

class CModZelkZonesTest : public MoteurFixture
{
protected:
    void Zone(long code, long seuil, long pivot, float pente, long bas = 64, long haut = 64, long portamento = 1)
    {
        R().seuilZone = seuil;
        R().pivotZone = pivot;
        R().penteZone = pente;
        R().triggBasZone = bas;
        R().triggHautZone = haut;
        R().portamentoZone = portamento;
        R().bendZone = 1;
        P().Commande(code);
    }
};
}  // namespace

TEST_F(CModZelkZonesTest, ZoneFollowsTheKeyOfEachRenderedVoice)
{
    PatchScie();
    Voix(kModeMono, 1);
    BufferAudio* valeur = M().GetAdrOutput(SortiesMoteur::kTypeZoneValeur1 + 1, 0);
    const struct
    {
        float pente;
        long pivot, seuil, key;
        float position, valeur;
        double facteur;
    } cas[] = {
        {0.0f, 60, 0, 90, 508.0f, 0.0f, 1.0},
        {1.0f, 60, 0, 72, 520.0f, 0.2f, 2.0},
        {1.0f, 60, 0, 48, 496.0f, -0.2f, 0.5},
        {1.0f, 60, 48, 21, 496.0f, -0.2f, 0.5},        // keys below the limit act as the limit
        {4.0f, 60, 0, 120, 748.0f, 1.0f, std::pow(2.0, 20.0)},
        {4.0f, 60, 0, 30, 388.0f, -1.0f, std::pow(2.0, -10.0)},
        {2.0f, 0, 0, 100, 708.0f, 1.0f, std::pow(2.0, 200.0 / 12)},  // pivot 0
        {1.0f, 60, 127, 40, 575.0f, 1.0f, std::pow(2.0, 67.0 / 12)},  // the limit after Init
        // Positions past the semitone table read its end points.
        {10.0f, 0, 0, 127, 1778.0f, 1.0f, std::pow(2.0, 508.0 / 12)},
        {-10.0f, 60, 0, 127, -162.0f, -1.0f, std::pow(2.0, -508.0 / 12)},
    };
    for (const auto& c : cas)
    {
        SCOPED_TRACE(c.key);
        Zone(28, c.seuil, c.pivot, c.pente);
        NoteOn(c.key);
        Blocs(1);
        EXPECT_FLOAT_EQ(M().suiviClavier.Position(2, 0), c.position);
        EXPECT_FLOAT_EQ(M().suiviClavier.Valeur(2, 0), c.valeur);
        EXPECT_NEAR(M().AppliqueSuiviClavierOsc(kFrequenceBase, 2, 0) / (kFrequenceBase * c.facteur), 1.0, 2e-6);
        for (long i = -valeur->nbrEchGarde; i < kBloc; ++i)
            ASSERT_EQ(valeur->adrEch[i], M().suiviClavier.Valeur(2, 0)) << "guard included, sample " << i;
        NoteOff(c.key);
    }
    EXPECT_EQ(M().AppliqueSuiviClavierFiltre(1000.0f, 0, 0), 1000.0f) << "source 0 does not follow";
    EXPECT_EQ(M().AppliqueSuiviClavierFiltre(1000.0f, 5, 0), 1000.0f);
}

TEST_F(CModZelkZonesTest, TriggerRangesIncludingTheWrappedOne)
{
    PatchScie();
    Voix(kModeMono, 1);
    const struct
    {
        long bas, haut, key, frappe;
    } cas[] = {
        {36, 48, 36, 1}, {36, 48, 48, 1}, {36, 48, 35, 0}, {36, 48, 49, 0},
        {100, 20, 100, 1}, {100, 20, 127, 1}, {100, 20, 21, 0}, {100, 20, 99, 0},
        {64, 64, 64, 1}, {64, 64, 65, 0},  // the range after Init
    };
    for (const auto& c : cas)
    {
        SCOPED_TRACE(c.key);
        Zone(29, 0, 60, 1.0f, c.bas, c.haut);
        NoteOn(c.key);
        EXPECT_EQ(Mot(SortiesMoteur::kTypeZoneTrigg1 + 2, 0), c.frappe);
        EXPECT_EQ(Mot(SortiesMoteur::kTypeZoneTrigg1, 0), c.key == 64 ? 1 : 0) << "zone 1 keeps its 64..64";
        NoteOff(c.key);
        EXPECT_EQ(Mot(SortiesMoteur::kTypeZoneTrigg1 + 2, 0), 0);
    }
}

TEST_F(CModZelkZonesTest, TriggerWordSequences)
{
    PatchScie(200.0f);
    Voix(kModePoly, 4);
    const long gate = SortiesMoteur::kTypeGate;

    // Words 1 and 4 of slot 0 follow the keys held on the whole output.
    NoteOn(60);
    NoteOn(62);
    EXPECT_EQ(Mot(gate, 0, TriggerMoteur::kMotUnGateHaut), 1);
    EXPECT_EQ(Mot(gate, 0, TriggerMoteur::kMotRetriggPartage), 1) << "a key struck while another is held";
    NoteOff(60);
    EXPECT_EQ(Mot(gate, 0, TriggerMoteur::kMotUnGateHaut), 1);
    EXPECT_EQ(Mot(gate, 0, TriggerMoteur::kMotRetriggPartage), 1);
    NoteOff(62);
    EXPECT_EQ(Mot(gate, 0, TriggerMoteur::kMotUnGateHaut), 0);
    EXPECT_EQ(Mot(gate, 0, TriggerMoteur::kMotRetriggPartage), 0);

    // A block without note events clears the marks, except the fallen mark
    // of slot 0: a later strike of slot 0 marks a retrigger, one of another
    // slot that stayed low through the clearing does not.
    Blocs(1);
    NoteOn(64);
    EXPECT_EQ(Mot(gate, 0, kMotRetrigg), 1);
    NoteOn(65);
    EXPECT_EQ(Mot(gate, 1, kMotRetrigg), 0);
    Blocs(1);
    EXPECT_EQ(Mot(gate, 0, kMotRetrigg), 0);
    EXPECT_EQ(Mot(gate, 0, kMotGate), 1);

    // Transport triggers live in slot 0, whose fallen mark survives clearings.
    P().Cable(121, kAdsr3Trigg + 1);
    R().valeur = 1;
    P().Commande(103);
    EXPECT_EQ(Mot(SortiesMoteur::kTypeTransport1, 0), 1);
    EXPECT_EQ(Mot(SortiesMoteur::kTypeTransport1, 0, kMotRetrigg), 0);
    P().Commande(103);
    EXPECT_EQ(Mot(SortiesMoteur::kTypeTransport1, 0, kMotRetrigg), 1);
    Blocs(1);
    EXPECT_EQ(Mot(SortiesMoteur::kTypeTransport1, 0, kMotRetrigg), 0);
    R().valeur = 0;
    P().Commande(103);
    Blocs(3);
    R().valeur = 1;
    P().Commande(103);
    EXPECT_EQ(Mot(SortiesMoteur::kTypeTransport1, 0, kMotRetrigg), 1);
    EXPECT_EQ(Mot(SortiesMoteur::kTypeTransport2, 0), 0);
}
