// Cost of the formant filter per voice and sample: four bands from a vowel
// preset, settled (arg 0) or with every band's frequency modulated so that
// coefficients are recomputed and glide in every block (arg 1).
#include <benchmark/benchmark.h>

#include "BenchmarkSupport.h"
#include "CFormant.h"
#include "TablesPartagees.h"

namespace
{
constexpr long kVoix = 8;

void BM_FormantBloc(benchmark::State& state)
{
    const bool module = state.range(0) != 0;
    TablesPartagees tables;
    tables.Construit();
    ParamFormant p;
    p.nbrVoies = kVoix;
    p.nbrEchSynthese = kNbrEchSynthese;
    p.nbrEchGarde = 9;
    p.puissance512 = tables.Puissance512();
    p.puissance10 = tables.Puissance10();
    p.tangente = tables.Tangente();
    CFormant f;
    f.Init(&p, CFormant::kCodeNbrVoies, 44100);

    BlocSinus entree(0.5f, 0.1);
    // Zero amplitude leaves the modulation block all zero until the timed loop writes its first
    // sample.
    BlocSinus mod(0.0f, 0.0);
    mod.buffer.lente = 1;

    for (long v = 0; v < kVoix; ++v)
    {
        f.SetAdrBufferInput(CFormant::kPortAudio, &entree.buffer, v);
        f.GetAdrOutput(CFormant::kPortSortie, v);
        // indice carries the voice here and the band in the kCodeModBande loop below.
        p.indice = v;
        p.etatVoie = kEtatVoieSonne;
        f.Parametrage(&p, CFormant::kCodeEtatVoie);
        if (module)
            for (long k = 0; k < CFormant::kNbrBandes; ++k)
                f.SetAdrBufferInput(CFormant::kPortModFrequence + k, &mod.buffer, v);
    }
    for (long k = 0; k < CFormant::kNbrBandes; ++k)
    {
        p.indice = k;
        p.modFrequence = 0.5f;
        f.Parametrage(&p, CFormant::kCodeModBande);
    }
    p.voyelle = 0.5f;
    f.Parametrage(&p, CFormant::kCodeVoyelle);
    // 2000 blocks let the coefficients settle before timing.
    for (int i = 0; i < 2000; ++i)
        f.GestionFormant();

    long bloc = 0;
    for (auto _ : state)
    {
        if (module)
            mod.buffer.adrEch[0] = 0.01f * static_cast<float>(++bloc % 50);
        f.GestionFormant();
        benchmark::ClobberMemory();
    }
    // 8 voices × kNbrEchSynthese voice-samples per iteration.
    CompteParVoixEch(state, "ns_par_voix_ech", static_cast<double>(kVoix * kNbrEchSynthese));
    f.Fin();
}
}  // namespace

// Argument 0 leaves the mod ports unwired; 1 wires and drives them.
BENCHMARK(BM_FormantBloc)->Arg(0)->Arg(1);
