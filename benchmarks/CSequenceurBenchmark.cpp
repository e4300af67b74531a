// One sequencer block with every output taken, a step change every few blocks
// and slewed outputs.
#include <benchmark/benchmark.h>

#include "CSequenceur.h"

static void BM_CSequenceurBloc(benchmark::State& state)
{
    ParamSequenceur param;
    param.nbrVoies = 3;
    param.nbrEchSynthese = 44;
    param.nbrEchGarde = 9;
    CSequenceur seq;
    seq.Init(&param, CSequenceur::kCodeNbrVoies, 44100);
    param.rate = 200.0f;
    // Every output glides over 30, so the outputs are slewed on each step change.
    for (float& t : param.tempsGlissement)
        t = 30.0f;
    param.modeSortie4 = 5;
    seq.Parametrage(&param, CSequenceur::kCodeReglages);
    for (long k = 0; k < CSequenceur::kNbrPas; ++k)
    {
        param.numPas = k;
        // Step values rise with k: step 3 holds 0.3, −0.3 and 0.15.
        param.ligne1 = 0.1f * k;
        param.ligne2 = -0.1f * k;
        param.ligne3 = 0.05f * k;
        param.duree = 1;
        // The last step points back to step 0, so the steps chain in a loop.
        param.pasSuivant = (k + 1) % CSequenceur::kNbrPas;
        seq.Parametrage(&param, CSequenceur::kCodePas);
    }
    // Only voice 0's outputs are taken: every port from kPortSortie1 through kPortTrigg, then one
    // gate per step.
    for (long port = CSequenceur::kPortSortie1; port <= CSequenceur::kPortTrigg; ++port)
        seq.GetAdrOutput(port, 0);
    for (long k = 0; k < CSequenceur::kNbrPas; ++k)
        seq.GetAdrOutput(CSequenceur::kPortGatePas1 + k, 0);
    seq.DemandeSortieAccord();
    // Start is sent last, once steps and outputs are in place.
    seq.Parametrage(&param, CSequenceur::kCodeDepart);
    for (auto _ : state)
    {
        seq.GestionSequenceur();
        benchmark::ClobberMemory();
    }
    seq.Fin();
}
BENCHMARK(BM_CSequenceurBloc);
