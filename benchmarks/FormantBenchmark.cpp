// Cost of the formant filter per voice and sample: four bands from a vowel
// preset, settled (arg 0) or with every band's frequency modulated so that
// coefficients are recomputed and glide in every block (arg 1).
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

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

    std::vector<float> ech(9 + kNbrEchSynthese);
    for (long i = 0; i < kNbrEchSynthese; ++i)
        ech[9 + i] = 0.5f * static_cast<float>(std::sin(0.1 * static_cast<double>(i)));
    BufferAudio entree;
    entree.adrEch = ech.data() + 9;
    entree.nbrEchGarde = 9;
    entree.nbrEchSynthese = kNbrEchSynthese;
    std::vector<float> echMod(9 + kNbrEchSynthese, 0.0f);
    BufferAudio mod = entree;
    mod.adrEch = echMod.data() + 9;
    mod.lente = 1;

    for (long v = 0; v < kVoix; ++v)
    {
        f.SetAdrBufferInput(CFormant::kPortAudio, &entree, v);
        f.GetAdrOutput(CFormant::kPortSortie, v);
        p.indice = v;
        p.etatVoie = kEtatVoieSonne;
        f.Parametrage(&p, CFormant::kCodeEtatVoie);
        if (module)
            for (long k = 0; k < CFormant::kNbrBandes; ++k)
                f.SetAdrBufferInput(CFormant::kPortModFrequence + k, &mod, v);
    }
    for (long k = 0; k < CFormant::kNbrBandes; ++k)
    {
        p.indice = k;
        p.modFrequence = 0.5f;
        f.Parametrage(&p, CFormant::kCodeModBande);
    }
    p.voyelle = 0.5f;
    f.Parametrage(&p, CFormant::kCodeVoyelle);
    for (int i = 0; i < 2000; ++i)
        f.GestionFormant();

    long bloc = 0;
    for (auto _ : state)
    {
        if (module)
            mod.adrEch[0] = 0.01f * static_cast<float>(++bloc % 50);
        f.GestionFormant();
        benchmark::ClobberMemory();
    }
    state.counters["ns_par_voix_ech"] = benchmark::Counter(
        static_cast<double>(kVoix * kNbrEchSynthese), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    f.Fin();
}
}  // namespace

BENCHMARK(BM_FormantBloc)->Arg(0)->Arg(1);
