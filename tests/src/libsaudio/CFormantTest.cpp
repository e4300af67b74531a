/*
 * Tests CFormant through a harness that plugs one source into each voice's audio input and copies
 * each voice's output after every GestionFormant block. Settings go in through Parametrage, each
 * with a ParamFormant and a command code, and come back out through GetFilter. Init has to come
 * before any command or block, and the harness calls Fin when it is destroyed. The checks cover
 * pass-through after Init, band gains, the vowel presets, limits on commands and modulation,
 * per-voice vowel input, coefficient glide, rate change, table lookups, clearing of idle outputs,
 * trigger sources, subnormals, allocation-free blocks and calling Fin twice.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "AllocationCounter.h"
#include "CFormant.h"
#include "ConstantesTest.h"
#include "DspTestSupport.h"
#include "SignauxTest.h"
#include "SourceBloc.h"
#include "TablesPartagees.h"

namespace
{
// One band's settings, in the form commands take and GetFilter reports; also used as the expected
// value in checks.
struct Bande
{
    // Frequency in Hz and gain in dB. A command stores resonance with a floor of 0.01, and
    // modulation limits it to 40.
    float frequence, gain, resonance;
};

// A formant filter with a source on every voice's audio input and the
// output of every voice taken, as the engine leaves it once patched.
class BancFormant
{
public:
    // A null table set makes the module build its own lookup tables; otherwise it reads the
    // engine's shared tables, which TableLookupsClampAndStayInside shows give different results at
    // the upper bound.
    explicit BancFormant(long nbrVoies = 1, const TablesPartagees* tables = nullptr, long rate = 44100)
        : nbrVoies_(nbrVoies)
    {
        ParamFormant p;
        p.nbrVoies = nbrVoies;
        p.nbrEchSynthese = kBloc;
        p.nbrEchGarde = kGarde;
        if (tables != nullptr)
        {
            p.puissance512 = tables->Puissance512();
            p.puissance10 = tables->Puissance10();
            p.tangente = tables->Tangente();
        }
        // Sets the voice count and the rate; every command and port call below needs this to have
        // run first.
        f.Init(&p, CFormant::kCodeNbrVoies, rate);
        for (long v = 0; v < nbrVoies; ++v)
        {
            // Each SourceBloc lives behind its own unique_ptr, so the buffer address given to
            // SetAdrBufferInput stays valid when sources_ reallocates.
            sources_.push_back(std::make_unique<SourceBloc>(kFluxFlottant, kGarde));
            f.SetAdrBufferInput(CFormant::kPortAudio, &sources_.back()->buffer, v);
            sorties_.push_back(f.GetAdrOutput(CFormant::kPortSortie, v));
            // Marks each voice as sounding. An idle voice only writes zeros, as
            // SilentVoicesAndReleasedOutputClearOnce checks.
            Etat(v, kEtatVoieSonne);
        }
    }
    ~BancFormant() { f.Fin(); }

    // Per-voice state command: indice is the voice here, not a band.
    void Etat(long voie, long etat)
    {
        ParamFormant p;
        p.indice = voie;
        p.etatVoie = etat;
        f.Parametrage(&p, CFormant::kCodeEtatVoie);
    }
    // kCodeBande applies to every voice. The index is clamped to bands 0..3, so 9 sets band 3 and
    // -4 sets band 0.
    void Regle(long bande, Bande b)
    {
        ParamFormant p;
        p.indice = bande;
        p.frequence = b.frequence;
        p.gain = b.gain;
        p.resonance = b.resonance;
        f.Parametrage(&p, CFormant::kCodeBande);
    }
    // Sets how much each modulation input moves one band's frequency, gain and resonance; the
    // signals come in on the per-band ports kPortModFrequence + band and so on.
    void Module(long bande, float frequence, float gain, float resonance)
    {
        ParamFormant p;
        p.indice = bande;
        p.modFrequence = frequence;
        p.modGain = gain;
        p.modResonance = resonance;
        f.Parametrage(&p, CFormant::kCodeModBande);
    }
    // Sets the base vowel position and the depth of the vowel input. Going by
    // VowelInputRetunesOnlyItsOwnVoice, an input of 0.3 at depth 1 and base 0 gives position 0.15.
    void Voyelle(float voyelle, float modVoyelle = 0.0f)
    {
        ParamFormant p;
        p.voyelle = voyelle;
        p.modVoyelle = modVoyelle;
        f.Parametrage(&p, CFormant::kCodeVoyelle);
    }
    // Reports the command settings of a band, never the values a voice's vowel input has chosen.
    Bande Lit(long bande) const
    {
        Bande b{};
        f.GetFilter(bande, &b.frequence, &b.gain, &b.resonance);
        return b;
    }

    // Renders the same signal through every voice; returns voice `voie`'s output.
    std::vector<float> Rend(const std::vector<float>& x, long voie = 0)
    {
        // Renders every voice and keeps one; voie is not range-checked.
        return RendTous(x)[static_cast<std::size_t>(voie)];
    }
    // Splits x into kBloc-sample blocks and hands each source the block index. For a short last
    // block, only the samples that x actually has are kept.
    std::vector<std::vector<float>> RendTous(const std::vector<float>& x)
    {
        std::vector<std::vector<float>> y(static_cast<std::size_t>(nbrVoies_));
        for (std::size_t debut = 0; debut < x.size(); debut += kBloc)
        {
            for (auto& s : sources_)
                s->Copie(x, static_cast<long>(debut) / kBloc);
            // A single call processes one block for every voice.
            f.GestionFormant();
            // The output buffers are overwritten on every call, so each block has to be copied out
            // before the next one.
            for (long v = 0; v < nbrVoies_; ++v)
                for (long i = 0; i < kBloc && debut + i < x.size(); ++i)
                    y[v].push_back(sorties_[v]->adrEch[i]);
        }
        return y;
    }

    // Public so tests can drive the module directly, for example with ChgtFreq, SetAdrBufferInput
    // or GestionFormant.
    CFormant f;

private:
    long nbrVoies_;
    std::vector<std::unique_ptr<SourceBloc>> sources_;
    // Output buffers taken from GetAdrOutput in the constructor, one per voice; these takes are
    // never released by the harness.
    std::vector<BufferAudio*> sorties_;
};

// A deterministic broadband test signal.
std::vector<float> BruitFormant(std::size_t n, float amplitude = 0.5f)
{
    // The fixed seed means every call returns the same samples, so outputs can be compared bit for
    // bit.
    return BruitCongruentiel(n, 12345u, amplitude);
}

void ExpectBande(const Bande& lu, const Bande& attendu)
{
    EXPECT_FLOAT_EQ(lu.frequence, attendu.frequence);
    EXPECT_FLOAT_EQ(lu.gain, attendu.gain);
    EXPECT_FLOAT_EQ(lu.resonance, attendu.resonance);
}

// The four bands of the five vowel presets, as GetFilter reports them. In the tests, positions 0,
// 0.15, -0.5 and NaN give preset 0, 0.2 gives 1, 0.5 gives 2, 0.79 gives 3, and 0.9, 0.99, 1 and 7
// give 4.
const Bande kPresets[5][4] = {
    {{980, 18, 6}, {100, -12, 0.5f}, {1500, 12, 40}, {2500, 6, 16}},
    {{410, 18, 9.4f}, {580, -6, 1.4f}, {1200, 11, 20}, {2180, 5, 20}},
    {{2430, 15, 12}, {500, -12, 1.4f}, {3700, 11, 20}, {5000, 8, 20}},
    {{400, 18, 9.4f}, {1500, -9, 1.4f}, {840, 11, 20}, {2600, 8, 20}},
    {{150, 18, 9}, {460, -12, 1.4f}, {1600, 18, 20}, {2050, 10, 16}},
};
}  // namespace

TEST(CFormant, PassesInputUnchangedAfterInit)
{
    // After Init every band has gain 0 and stays disabled, so all three voices must return the
    // input exactly.
    BancFormant banc(3);
    const auto x = BruitFormant(20 * kBloc);
    const auto y = banc.RendTous(x);
    for (long v = 0; v < 3; ++v)
        EXPECT_EQ(y[v], x) << "voice " << v;
}

TEST(CFormant, BandGainAtFrequencies)
{
    struct Cas
    {
        Bande bande;
        double hz;
        double gainDb;
        double tolerance;
    };
    const Cas cas[] = {
        {{1000, 12, 4}, 1000, 12.0, 0.1},
        {{1000, -12, 4}, 1000, -12.0, 0.1},
        {{3000, 6, 0.7f}, 3000, 6.0, 0.1},
        {{250, 24, 10}, 250, 24.0, 0.1},
        {{1000, 12, 4}, 8000, 0.0, 0.5},   // far from a narrow peak the band passes
        {{1000, -12, 4}, 100, 0.0, 0.5},
    };
    for (const Cas& c : cas)
    {
        BancFormant banc;
        banc.Regle(1, c.bande);
        const auto x = dsptest::Sinus(c.hz, kFe, 44100, 0.1);
        const auto y = banc.Rend(x);
        // Measured over the second half only, so the coefficient glide from the initial settings
        // has already settled.
        EXPECT_NEAR(dsptest::GainDb(Queue(x, 22050), Queue(y, 22050), kFe, c.hz), c.gainDb, c.tolerance)
            << c.bande.frequence << " Hz " << c.bande.gain << " dB Q " << c.bande.resonance << " at " << c.hz;
    }
}

TEST(CFormant, VowelCommandLoadsPresetsIntoAllBands)
{
    BancFormant banc;
    // Straight after Init the base position is already 0: nothing loads.
    banc.Voyelle(0.0f);
    // Band 1 keeps its Init values here instead of preset 0's {100, -12, 0.5}, which shows the
    // load really was skipped.
    ExpectBande(banc.Lit(1), {100, 0, 1});

    struct Pas
    {
        float voyelle;
        int preset;
    };
    const Pas pas[] = {
        {0.5f, 2}, {0.0f, 0}, {1.0f, 4}, {0.2f, 1}, {0.79f, 3}, {0.99f, 4},
        {-0.5f, 0},  // positions outside 0..1 clamp instead of indexing past the presets
        {7.0f, 4},   {std::numeric_limits<float>::quiet_NaN(), 0},
    };
    for (const Pas& p : pas)
    {
        banc.Voyelle(p.voyelle);
        for (long b = 0; b < 4; ++b)
        {
            SCOPED_TRACE(testing::Message() << "vowel " << p.voyelle << " band " << b);
            ExpectBande(banc.Lit(b), kPresets[p.preset][b]);
        }
    }

    // The same vowel again reloads nothing: a band changed since stays.
    banc.Voyelle(0.5f);
    banc.Regle(0, {700, 9, 3});
    banc.Voyelle(0.5f);
    ExpectBande(banc.Lit(0), {700, 9, 3});
}

TEST(CFormant, BandCommandAndReadBack)
{
    BancFormant banc;
    const auto x = BruitFormant(30 * kBloc);

    // Gain 0 stores the band but does not enable it.
    banc.Regle(2, {2000, 0, 5});
    ExpectBande(banc.Lit(2), {2000, 0, 5});
    EXPECT_EQ(banc.Rend(x), x);

    banc.Regle(2, {2000, 6, 5});
    EXPECT_NE(banc.Rend(x), x);

    // Command values are taken as given, except a resonance below 0.01.
    banc.Regle(3, {25000, 40, 0});
    ExpectBande(banc.Lit(3), {25000, 40, 0.01f});
    banc.Regle(3, {-5, -60, -1});
    ExpectBande(banc.Lit(3), {-5, -60, 0.01f});

    // Band indexes clamp, in the commands and in the read-back.
    banc.Regle(9, {1234, 3, 2});
    ExpectBande(banc.Lit(3), {1234, 3, 2});
    ExpectBande(banc.Lit(17), {1234, 3, 2});
    banc.Regle(-4, {321, -3, 7});
    ExpectBande(banc.Lit(-1), {321, -3, 7});
}

TEST(CFormant, ModulatedValuesAreLimited)
{
    // Each modulated band must sound exactly like the band set by command to
    // the limited value.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Cas
    {
        const char* nom;
        long port;
        float quantite;
        float valeur;
        Bande base;
        Bande equivalent;
    };
    // Limits implied by the equivalents: frequency 30 to 20000 Hz, gain at most 30 dB, resonance
    // 0.01 to 40. Example: gain 12 dB at depth 0.5 with input -1 sounds like 6 dB.
    const Cas cas[] = {
        {"frequency above 20 kHz", CFormant::kPortModFrequence, 1.0f, 1.0f, {10000, 12, 4}, {20000, 12, 4}},
        {"frequency below 30 Hz", CFormant::kPortModFrequence, 1.0f, -1.0f, {100, 12, 4}, {30, 12, 4}},
        {"gain above 30 dB", CFormant::kPortModGain, 1.0f, 2.0f, {1000, 12, 4}, {1000, 30, 4}},
        {"gain lowered", CFormant::kPortModGain, 0.5f, -1.0f, {1000, 12, 4}, {1000, 6, 4}},
        {"resonance above 40", CFormant::kPortModResonance, 1.0f, 1.0f, {1000, 12, 4}, {1000, 12, 40}},
        {"resonance below 0.01", CFormant::kPortModResonance, 1.0f, -1.0f, {1000, 12, 4}, {1000, 12, 0.01f}},
        {"NaN reads as no modulation", CFormant::kPortModGain, 1.0f, nan, {1000, 12, 4}, {1000, 12, 4}},
    };
    const auto x = BruitFormant(40 * kBloc);
    for (const Cas& c : cas)
    {
        const long bande = 1;
        BancFormant module;
        module.Regle(bande, c.base);
        module.Module(bande, c.port == CFormant::kPortModFrequence ? c.quantite : 0.0f,
                      c.port == CFormant::kPortModGain ? c.quantite : 0.0f,
                      c.port == CFormant::kPortModResonance ? c.quantite : 0.0f);
        SourceBloc mod;
        // A block-rate input, holding one constant value per block.
        mod.buffer.lente = 1;
        mod.Constante(c.valeur);
        // The port for this band is the base port plus the band index.
        module.f.SetAdrBufferInput(c.port + bande, &mod.buffer, 0);

        BancFormant reference;
        reference.Regle(bande, c.equivalent);
        EXPECT_EQ(module.Rend(x), reference.Rend(x)) << c.nom;
    }
}

TEST(CFormant, VowelInputRetunesOnlyItsOwnVoice)
{
    // Voice 0's vowel input selects preset 0, voice 1's preset 4. Each voice
    // must sound like a filter given that preset by command, also after
    // commands that set every voice.
    BancFormant module(2);
    BancFormant ref0;
    BancFormant ref4;
    SourceBloc vowel0, vowel1;
    vowel0.buffer.lente = vowel1.buffer.lente = 1;
    vowel0.Constante(0.3f);  // position 0.15
    vowel1.Constante(1.8f);  // position 0.9
    module.Voyelle(0.0f, 1.0f);
    module.f.SetAdrBufferInput(CFormant::kPortModVoyelle, &vowel0.buffer, 0);
    module.f.SetAdrBufferInput(CFormant::kPortModVoyelle, &vowel1.buffer, 1);
    ref0.Voyelle(0.15f);
    ref4.Voyelle(0.9f);

    const auto x = BruitFormant(30 * kBloc);
    auto y = module.RendTous(x);
    EXPECT_EQ(y[0], ref0.Rend(x));
    EXPECT_EQ(y[1], ref4.Rend(x));
    // GetFilter reports the command settings, not a voice's vowel.
    ExpectBande(module.Lit(0), {100, 0, 1});

    for (BancFormant* b : {&module, &ref0, &ref4})
        b->Regle(0, {700, 9, 3});
    y = module.RendTous(x);
    EXPECT_EQ(y[0], ref0.Rend(x));
    EXPECT_EQ(y[1], ref4.Rend(x));

    // Once the vowel inputs are unplugged, a vowel command sets both voices alike again.
    module.f.LibereAdrInput(CFormant::kPortModVoyelle, 0);
    module.f.LibereAdrInput(CFormant::kPortModVoyelle, 1);
    for (BancFormant* b : {&module, &ref0, &ref4})
        b->Voyelle(0.5f);
    y = module.RendTous(x);
    EXPECT_EQ(y[0], ref0.Rend(x));
    EXPECT_EQ(y[1], ref4.Rend(x));
}

TEST(CFormant, CoefficientChangesGlide)
{
    BancFormant banc;
    banc.Regle(0, {1000, 12, 4});
    const auto x = dsptest::Sinus(1000, kFe, 44 * 1000, 0.1);
    // 500 blocks let the +12 dB band settle completely before the gain changes.
    banc.Rend(std::vector<float>(x.begin(), x.begin() + 500 * kBloc));
    banc.Regle(0, {1000, -12, 4});
    const auto y = banc.Rend(std::vector<float>(x.begin() + 500 * kBloc, x.end()));

    // The first block after the change is still near the old +12 dB level
    // (0.398), not at the new -12 dB (0.025)...
    const std::vector<float> premier(y.begin(), y.begin() + kBloc);
    EXPECT_GT(dsptest::Crete(premier), 0.25);
    // ...and 60 ms later (12 time constants) the new gain has been reached.
    const std::size_t debut = static_cast<std::size_t>(0.060 * kFe);
    const std::vector<float> entree(x.begin() + 500 * kBloc + debut, x.begin() + 500 * kBloc + debut + 4410);
    const std::vector<float> sortie(y.begin() + debut, y.begin() + debut + 4410);
    EXPECT_NEAR(dsptest::GainDb(entree, sortie, kFe, 1000), -12.0, 0.2);
}

TEST(CFormant, SampleRateChangeKeepsBandFrequency)
{
    BancFormant banc;
    banc.Regle(0, {1000, 12, 4});
    banc.Rend(BruitFormant(20 * kBloc));
    // After the rate change the band must still sit at 1000 Hz, measured with a sine made at 48
    // kHz.
    banc.f.ChgtFreq(48000.0f);
    const auto x = dsptest::Sinus(1000, 48000.0, 48000, 0.1);
    const auto y = banc.Rend(x);
    EXPECT_NEAR(dsptest::GainDb(Queue(x, 24000), Queue(y, 24000), 48000.0, 1000), 12.0, 0.1);
}

TEST(CFormant, TableLookupsClampAndStayInside)
{
    // The module's own tables carry the value at the upper bound; the
    // engine's tables end one step earlier. Neither may be read past its end
    // (the sanitizer build checks the reads).
    TablesPartagees tables;
    tables.Construit();
    BancFormant propre;
    BancFormant moteur(1, &tables);
    const float nan = std::numeric_limits<float>::quiet_NaN();

    // The module's own table clamps the exponent to [-3, 3], so 3 gives 512^3 exactly and 50 gives
    // the same value.
    EXPECT_NEAR(propre.f.Puissance512(2.9999f), std::pow(512.0, 2.9999), std::pow(512.0, 2.9999) * 1e-5);
    EXPECT_FLOAT_EQ(propre.f.Puissance512(3.0f), static_cast<float>(std::pow(512.0, 3.0)));
    EXPECT_FLOAT_EQ(propre.f.Puissance512(50.0f), static_cast<float>(std::pow(512.0, 3.0)));
    EXPECT_NEAR(propre.f.Puissance10(1.0f), 10.0, 1e-3);
    EXPECT_NEAR(propre.f.Puissance10(-0.5f), 0.316228, 1e-4);
    EXPECT_NEAR(propre.f.Tan(0.785398f), 1.0, 1e-3);
    // Just below pi/2 the tangent must stay finite and large instead of overflowing.
    EXPECT_TRUE(std::isfinite(propre.f.Tan(1.5707963f)));
    EXPECT_GT(propre.f.Tan(1.5707963f), 1000.0f);

    const float dernier512 = tables.Puissance512().adr[TablesPartagees::kTaillePuissance - 1];
    // The engine's table already gives its last entry at 2.9999, and keeps giving it for anything
    // above.
    EXPECT_FLOAT_EQ(moteur.f.Puissance512(2.9999f), dernier512);
    EXPECT_FLOAT_EQ(moteur.f.Puissance512(4.0f), dernier512);
    EXPECT_NEAR(moteur.f.Puissance512(1.0f), 512.0, 0.05);
    EXPECT_GT(moteur.f.Tan(1.5707963f), 1000.0f);

    for (BancFormant* b : {&propre, &moteur})
    {
        EXPECT_FLOAT_EQ(b->f.Puissance512(-3.0f), static_cast<float>(std::pow(512.0, -3.0)));
        EXPECT_FLOAT_EQ(b->f.Puissance512(-70.0f), static_cast<float>(std::pow(512.0, -3.0)));
        // NaN falls to the lower bound 512^-3, the same as -3 and -70.
        EXPECT_FLOAT_EQ(b->f.Puissance512(nan), static_cast<float>(std::pow(512.0, -3.0)));
        EXPECT_EQ(b->f.Tan(-1.0f), 0.0f);
    }
}

TEST(CFormant, SilentVoicesAndReleasedOutputClearOnce)
{
    BancFormant banc(2);
    banc.Regle(0, {1000, 12, 4});
    banc.Rend(BruitFormant(10 * kBloc, 0.5f));
    // Each extra GetAdrOutput here is balanced by a LibereAdrOutput, so the harness's take from
    // the constructor is still in place and both voices keep rendering.
    BufferAudio* b0 = banc.f.GetAdrOutput(CFormant::kPortSortie, 0);
    banc.f.LibereAdrOutput(CFormant::kPortSortie, 0);
    const BufferAudio* b1 = banc.f.GetAdrOutput(CFormant::kPortSortie, 1);
    banc.f.LibereAdrOutput(CFormant::kPortSortie, 1);
    auto zero = [](const BufferAudio* b) {
        for (long i = -b->nbrEchGarde; i < b->nbrEchSynthese; ++i)
            if (b->adrEch[i] != 0.0f)
                return false;
        return true;
    };

    // An idle voice clears its buffer, guard included, and is left alone after.
    banc.Etat(1, kEtatVoieRepos);
    banc.Rend(BruitFormant(kBloc));
    EXPECT_TRUE(zero(b1));
    EXPECT_FALSE(zero(b0));

    // An unplugged audio input gives silence.
    banc.f.LibereAdrInput(CFormant::kPortAudio, 0);
    banc.Rend(BruitFormant(kBloc));
    EXPECT_TRUE(zero(b0));

    // Once nothing takes the output, the next block clears every voice once.
    b0->adrEch[5] = 1.0f;
    for (long v = 0; v < 2; ++v)
        banc.f.LibereAdrOutput(CFormant::kPortSortie, v);
    // The constructor's takes are now released too, so nothing uses the output any more.
    EXPECT_EQ(banc.f.OnOff(), 0);
    banc.f.GestionFormant();
    EXPECT_TRUE(zero(b0));
    b0->adrEch[5] = 1.0f;
    // Only one block after the release clears the buffer; the next one leaves the marker where it
    // is.
    banc.f.GestionFormant();
    EXPECT_EQ(b0->adrEch[5], 1.0f);
}

TEST(CFormant, TriggerSourcesReadAsUnplugged)
{
    // A trigger output has no float samples; plugged into an audio or
    // modulation input it must not be dereferenced.
    BancFormant banc;
    banc.Regle(0, {1000, 12, 4});
    BufferAudio trigger;
    // A trigger stream carries no float samples, so only typeFlux is set.
    trigger.typeFlux = kFluxTrigger;
    banc.f.SetAdrBufferInput(CFormant::kPortModFrequence, &trigger, 0);
    banc.f.SetAdrBufferInput(CFormant::kPortModVoyelle, &trigger, 0);
    const auto x = BruitFormant(10 * kBloc);
    BancFormant reference;
    reference.Regle(0, {1000, 12, 4});
    // With a trigger on the frequency and vowel inputs, the voice must match a filter with nothing
    // plugged there.
    EXPECT_EQ(banc.Rend(x), reference.Rend(x));
    banc.f.SetAdrBufferInput(CFormant::kPortAudio, &trigger, 0);
    EXPECT_EQ(banc.Rend(x), std::vector<float>(x.size(), 0.0f));
}

TEST(CFormant, DecayingBandsReachZeroWithoutSubnormals)
{
    BancFormant banc;
    // Loads preset 4, then band 1 is set to 24 dB at resonance 40, the slowest decay the limits
    // allow.
    banc.Voyelle(1.0f);
    banc.Regle(1, {1000, 24, 40});
    auto x = BruitFormant(10 * kBloc, 0.8f);
    // 10 blocks of noise, then silence up to 2 s; the last 4410 samples must be exactly zero.
    x.resize(static_cast<std::size_t>(2 * kFe), 0.0f);
    const auto y = banc.Rend(x);
    EXPECT_EQ(dsptest::PremierSubnormal(y), -1);
    EXPECT_EQ(dsptest::Crete(Queue(y, 4410)), 0.0);
}

TEST(CFormant, BlocksAndCommandsAllocateNothing)
{
    BancFormant banc(4);
    // Depth 1 on the vowel input, which is plugged on every voice below, so each block picks the
    // vowel again.
    banc.Voyelle(0.3f, 1.0f);
    SourceBloc mod;
    mod.buffer.lente = 1;
    mod.Constante(0.25f);
    for (long k = 0; k < 4; ++k)
    {
        banc.Module(k, 0.5f, 0.5f, 0.5f);
        for (long v = 0; v < 4; ++v)
        {
            banc.f.SetAdrBufferInput(CFormant::kPortModFrequence + k, &mod.buffer, v);
            banc.f.SetAdrBufferInput(CFormant::kPortModGain + k, &mod.buffer, v);
            banc.f.SetAdrBufferInput(CFormant::kPortModResonance + k, &mod.buffer, v);
        }
    }
    for (long v = 0; v < 4; ++v)
        banc.f.SetAdrBufferInput(CFormant::kPortModVoyelle, &mod.buffer, v);

    // Counts only from here on, so the setup above may allocate freely.
    dsptest::CompteurAllocations compteur;
    for (int bloc = 0; bloc < 20; ++bloc)
    {
        // The values cycle from -0.1 to 0.2, which changes the vowel position and every band's
        // modulation from one block to the next.
        mod.Constante(0.05f * static_cast<float>(bloc % 7) - 0.1f);
        banc.Regle(bloc % 4, {500.0f + 100.0f * static_cast<float>(bloc), 6, 3});
        banc.Voyelle(0.05f * static_cast<float>(bloc), 1.0f);
        banc.f.GestionFormant();
    }
    banc.f.ChgtFreq(48000.0f);
    banc.f.GestionFormant();
    EXPECT_EQ(compteur.Compte(), 0u);
}

TEST(CFormant, FinTwiceIsSafe)
{
    CFormant f;
    ParamFormant p;
    // Init with a default ParamFormant and code 0 still yields an output buffer for voice 0.
    f.Init(&p, 0, 44100);
    EXPECT_NE(f.GetAdrOutput(CFormant::kPortSortie, 0), nullptr);
    f.Fin();
    f.Fin();
}
