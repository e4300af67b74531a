// Cost of the output-bus effects per sample of the bus, in engine-sized
// blocks of 44 samples. Chorus, phaser and delay make a stereo pair per
// sample; the filter bank filters the mono sum, here with all 14 bands on.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "CChorus.h"
#include "CDelai.h"
#include "CPhaser.h"
#include "CResonnateur.h"

namespace
{
constexpr long kBloc = 44;
constexpr long kFe = 44100;

struct Bus
{
    Bus() : mono(kBloc), gauche(kBloc), droite(kBloc)
    {
        std::mt19937 g(1);
        std::uniform_real_distribution<float> u(-0.5f, 0.5f);
        for (long i = 0; i < kBloc; ++i)
            mono[i] = u(g);
    }
    // Refills the pair from the mono signal, as the pan stage would.
    void Remplit()
    {
        for (long i = 0; i < kBloc; ++i)
            gauche[i] = droite[i] = mono[i];
    }
    std::vector<float> mono, gauche, droite;
};

// Times one block of an effect per iteration: traite(mono, left, right) on a
// pair refilled from the mono signal each time.
template <class Traite>
void MesureBus(benchmark::State& state, Traite traite)
{
    Bus bus;
    for (auto _ : state)
    {
        bus.Remplit();
        traite(bus.mono.data(), bus.gauche.data(), bus.droite.data());
        benchmark::DoNotOptimize(bus.gauche.data());
    }
    // Shown as seconds per sample with an SI prefix (n = ns).
    state.counters["per_sample"] = benchmark::Counter(static_cast<double>(state.iterations() * kBloc),
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_Chorus(benchmark::State& state)
{
    ParamChorus p;
    p.frequenceEch = kFe;
    CChorus chorus;
    chorus.Init(&p);
    chorus.Engage();
    p.voix = state.range(0);
    p.vitesse = 0.8f;
    p.profondeur = 0.5f;
    p.vitesseStereo = 0.2f;
    p.largeurStereo = 0.7f;
    p.delai = 12.0f;
    p.niveauEffet = -3.0f;
    p.niveauDirect = -3.0f;
    chorus.Parametrage(&p, CChorus::kCodeChorus);
    MesureBus(state, [&](float* m, float* g, float* d) { chorus.Traitement(m, g, d, kBloc); });
    chorus.Fin();
}
BENCHMARK(BM_Chorus)->Arg(0)->Arg(2);

void BM_Delai(benchmark::State& state)
{
    CDelai delai;
    delai.Init(kFe);
    delai.Engage();
    ParamDelaiSte p;
    p.tempsGauche = 375.0f;
    p.tempsDroit = 500.0f;
    p.reinjectionGauche = -6.0f;
    p.reinjectionDroite = -6.0f;
    p.croiseeDroite = -12.0f;
    p.croiseeGauche = -12.0f;
    p.niveauEffet = -6.0f;
    p.niveauDirect = 0.0f;
    delai.Parametrage(&p, CDelai::kCodeDelai);
    MesureBus(state, [&](float*, float* g, float* d) { delai.TraitementStereo(g, d, g, d, kBloc); });
    delai.Fin();
}
BENCHMARK(BM_Delai);

void BM_Phaser(benchmark::State& state)
{
    ParamPhaser p;
    p.frequenceEch = kFe;
    CPhaser phaser;
    phaser.Init(&p);
    p.nbrEtages = state.range(0);
    p.frequence = 800.0f;
    p.vitesse = 0.3f;
    p.profondeur = 0.8f;
    p.reinjection = 0.6f;
    p.largeurStereo = 0.5f;
    p.niveauEffet = -3.0f;
    p.niveauDirect = -3.0f;
    phaser.Parametrage(&p, CPhaser::kCodePhaser);
    MesureBus(state, [&](float* m, float* g, float* d) { phaser.Traitement(m, g, d, kBloc); });
    phaser.Fin();
}
BENCHMARK(BM_Phaser)->Arg(6)->Arg(12);

void BM_Resonnateur(benchmark::State& state)
{
    CResonnateur banc;
    banc.Init(kFe);
    for (long b = 0; b < CResonnateur::kNbrBandes; ++b)
    {
        ParamResonnateur p;
        p.bande = b;
        p.qualite = 0.5f;
        p.gainDb = (b % 2) ? 4.0f : -4.0f;
        banc.Parametrage(&p, CResonnateur::kCodeBande);
    }
    MesureBus(state, [&](float*, float* g, float*) { banc.Traitement(g, kBloc); });
}
BENCHMARK(BM_Resonnateur);
}  // namespace
