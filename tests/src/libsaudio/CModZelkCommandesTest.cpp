// Commands and host input that carry NaN or infinities: nothing non-finite
// reaches the engine's state.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <vector>

#include "CodesZelk.h"
#include "DspTestSupport.h"
#include "MoteurFixture.h"
#include "PatchDemonstration.h"
#include "PiloteMoteur.h"

namespace
{
using moteurtest::kExterneGauche;
using moteurtest::kMolette;
constexpr long kMixeEntree3 = 103;  // mixer channel 3's input jack

// Every float field of the command record.
float ParamModZelk::* const kChampsFlottants[] = {
    &ParamModZelk::freqEch, &ParamModZelk::tempsAttaque, &ParamModZelk::tempsSlop, &ParamModZelk::tempsDecay,
    &ParamModZelk::tempsRelease, &ParamModZelk::seuil, &ParamModZelk::reserveAdsr, &ParamModZelk::niveauSlop,
    &ParamModZelk::niveauSustain, &ParamModZelk::volumeVca, &ParamModZelk::largeur, &ParamModZelk::accordage,
    &ParamModZelk::transposition, &ParamModZelk::accordOsc, &ParamModZelk::resonance, &ParamModZelk::frequenceHz,
    &ParamModZelk::valeurNormee, &ParamModZelk::gainDb, &ParamModZelk::penteZone, &ParamModZelk::plageBendOsc,
    &ParamModZelk::baseBendFiltre, &ParamModZelk::bend, &ParamModZelk::molette, &ParamModZelk::pression,
    &ParamModZelk::tempsGlissando, &ParamModZelk::gainBande, &ParamModZelk::qualiteBande, &ParamModZelk::niveau,
    &ParamModZelk::panBus1, &ParamModZelk::panBus2, &ParamModZelk::valeur1, &ParamModZelk::valeur2,
    &ParamModZelk::valeur3, &ParamModZelk::valeur4, &ParamModZelk::valeur5, &ParamModZelk::delaiTrigg1,
    &ParamModZelk::delaiTrigg2, &ParamModZelk::coupurePasseBas, &ParamModZelk::coupurePasseHaut,
    &ParamModZelk::tempsGauche, &ParamModZelk::tempsDroit, &ParamModZelk::reinjectionGauche,
    &ParamModZelk::reinjectionDroite, &ParamModZelk::croiseeGauche, &ParamModZelk::croiseeDroite,
    &ParamModZelk::tempo, &ParamModZelk::niveauEffet, &ParamModZelk::niveauDirect, &ParamModZelk::effet1,
    &ParamModZelk::effet2, &ParamModZelk::effet3, &ParamModZelk::effet4, &ParamModZelk::effet5,
    &ParamModZelk::vitesse, &ParamModZelk::largeurLfo, &ParamModZelk::retardLfo, &ParamModZelk::fonduLfo,
    &ParamModZelk::valeurPas1, &ParamModZelk::valeurPas2, &ParamModZelk::valeurPas3, &ParamModZelk::glisse1,
    &ParamModZelk::glisse2, &ParamModZelk::glisse3, &ParamModZelk::glisse4, &ParamModZelk::tenue,
};

// The demonstration patch with a held chord, after a second of playing.
void Prepare(PiloteMoteur& p)
{
    ASSERT_EQ(p.Init(), 0);
    PatchDemonstration(p, 4);
    for (long touche : {48, 55, 63})
        p.Note(0, touche, 100, 1000000);
    std::vector<float> g(44100), d(44100);
    p.Rend(g.data(), d.data(), 44100, 256);
}

// Output jack `sortie` joins, through mixer channel 3, the mixer sum that
// feeds the demonstration patch's filter.
void BrancheSurLeFiltre(PiloteMoteur& p, long sortie)
{
    p.Cable(sortie, kMixeEntree3);
    ParamModZelk& r = p.Record();
    r.canal = 3;
    r.niveau = -6.0f;
    r.valeur = 0;
    r.option = 0;
    p.Commande(CodeZelk::kNiveauMixe);
    r.option = 1;
    p.Commande(CodeZelk::kLienMixe);
}
}  // namespace

// A command with a NaN or +infinity in its float fields is refused whole: the
// engine plays on exactly as one that never received it. Commands that read
// no float take their integer fields as ever and are left out here.
TEST(CModZelkCommandes, CommandWithANonFiniteFloatIsRefusedWhole)
{
    using namespace CodeZelk;
    const long sansFlottant[] = {kNote, kLienMixe, kModeJeu, kLimiteRelease, kDepartSequenceur, kArretSequenceur,
                                 kPasEtLigneSequenceur, kLigneSequenceur, kRangeeFiltre1, kRangeeFiltre2,
                                 kRangeeFiltre3, kRangeeFiltre4, kRangeeOscillateur, kNbrVoies, kValeurOscillateurs,
                                 kTransport1, kTransport2, kLa440, kSustain, kChoixChorus, kEffetBus1, kEffetBus2};
    PiloteMoteur refuse, temoin;
    Prepare(refuse);
    Prepare(temoin);
    float g[2][kBloc], d[2][kBloc];
    for (float v : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()})
        for (long code = 0; code <= kVoyelleFormant; ++code)
        {
            if (std::find(std::begin(sansFlottant), std::end(sansFlottant), code) != std::end(sansFlottant))
                continue;
            ParamModZelk r = refuse.Record();
            for (auto champ : kChampsFlottants)
                r.*champ = v;
            refuse.Moteur().Parametrage(&r, code);
            for (int bloc = 0; bloc < 3; ++bloc)
            {
                refuse.Moteur().Synthese(g[0], d[0]);
                temoin.Moteur().Synthese(g[1], d[1]);
                for (long i = 0; i < kBloc; ++i)
                {
                    ASSERT_TRUE(std::isfinite(g[0][i]) && std::isfinite(d[0][i])) << "code " << code << " value " << v;
                    ASSERT_EQ(g[0][i], g[1][i]) << "code " << code << " value " << v;
                    ASSERT_EQ(d[0][i], d[1][i]) << "code " << code << " value " << v;
                }
            }
        }
}

// NaN and infinite samples from the host read as silence: the output is the
// one the same input with zeros in their place gives.
TEST(CModZelkCommandes, NonFiniteHostInputPlaysAsSilence)
{
    const float inf = std::numeric_limits<float>::infinity();
    const long n = 8820;
    std::vector<float> entree[2] = {dsptest::Sinus(220.0, 44100.0, n, 0.5), dsptest::Sinus(220.0, 44100.0, n, 0.5)};
    const struct
    {
        std::size_t i;
        float x;
    } sauvages[] = {{100, std::numeric_limits<float>::quiet_NaN()}, {2000, inf}, {2001, -inf}, {5000, -inf}};
    for (const auto& s : sauvages)
    {
        entree[0][s.i] = 0.0f;
        entree[1][s.i] = s.x;
    }
    std::vector<float> g[2], d[2];
    for (int k = 0; k < 2; ++k)
    {
        PiloteMoteur p;
        Prepare(p);
        BrancheSurLeFiltre(p, kExterneGauche);
        g[k].assign(n, 0.0f);
        d[k].assign(n, 0.0f);
        p.Rend(g[k].data(), d[k].data(), n, 256, entree[k].data(), entree[k].data());
    }
    ASSERT_GT(dsptest::Rms(g[0]), 0.01);
    for (std::size_t i = 0; i < static_cast<std::size_t>(n); ++i)
    {
        ASSERT_TRUE(std::isfinite(g[1][i]) && std::isfinite(d[1][i])) << i;
        ASSERT_EQ(g[1][i], g[0][i]) << i;
        ASSERT_EQ(d[1][i], d[0][i]) << i;
    }
}

// A level beyond float range keeps the gain it had. A state that went NaN
// anyway (here the smoothed wheel, heard through mixer, filter, amplifiers
// and filter bank) plays again after the next restart.
TEST(CModZelkCommandes, OverflowingLevelKeepsItsGainAndRestartRepairsTheAudioPath)
{
    PiloteMoteur p;
    Prepare(p);
    CModZelk& m = p.Moteur();
    const float volume = m.volumeCible;
    ParamModZelk r = p.Record();
    r.accordage = 1.0f;
    r.niveau = 1e30f;
    m.Parametrage(&r, CodeZelk::kVolumeGeneral);
    EXPECT_EQ(m.volumeCible, volume);

    // The wheel, heard through the filter, smooths from a NaN: it would stay NaN.
    BrancheSurLeFiltre(p, kMolette);
    m.moletteLissee = std::numeric_limits<float>::quiet_NaN();
    const long n = 22050;
    std::vector<float> g(n), d(n);
    p.Rend(g.data(), d.data(), n, 256);
    ASSERT_FALSE(std::isfinite(g[n - 1]));
    m.PanicReStart();
    p.Note(p.Position(), 60, 100, n);
    p.Rend(g.data(), d.data(), n, 256);
    for (long i = 0; i < n; ++i)
        ASSERT_TRUE(std::isfinite(g[i]) && std::isfinite(d[i])) << i;
    EXPECT_GT(dsptest::Rms(g), 0.01);
}
