// Cost of the oscillator per voice and sample, as the engine drives it:
// command 3 for every voice, then one 44-sample block.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "COscillateur.h"
#include "TablesPartagees.h"

namespace
{
// 44,000 samples, which is 1000 blocks of the 44-sample block, so the read position steps 0, 44, …
// 43956 and then lands back on 0 exactly.
constexpr long kLongueurFm = 44 * 1000;  // about one second of modulator

// Owns everything one oscillator needs: the shared tables, the parameter record it reads, and an
// optional precomputed modulator. The constructor prepares the oscillator once, and each Bloc call
// then drives it as the engine would.
class Banc
{
public:
    Banc(long nbrVoies, std::vector<long> ports, bool fmRapide) : nbrVoies_(nbrVoies)
    {
        // The tables are built first because the record only copies their addresses and sizes, and
        // Init is given that record.
        tables_.Construit();
        const DescripteurTable sinus = tables_.Sinus();
        const DescripteurTable p16 = tables_.Puissance16();
        record_.nbrVoies = nbrVoies;
        record_.tailleSinus = sinus.nbrPoints;
        record_.tableSinus = sinus.adr;
        record_.tablePuissance16 = p16.adr;
        record_.taillePuissance16 = p16.nbrPoints;
        record_.minPuissance16 = p16.borneInf;
        record_.maxPuissance16 = p16.borneSup;
        osc_.Init(&record_, 2, 44100, 1);
        // Each listed output port is requested for every voice slot up to kNbrVoiesMax, not only
        // for the nbrVoies that Bloc drives.
        for (long port : ports)
            for (long v = 0; v < kNbrVoiesMax; ++v)
                osc_.GetAdrOutput(port, v);
        if (fmRapide)
        {
            // An audio-rate modulator, computed ahead: a 5 Hz sine one octave
            // deep, read block after block through a moving pointer.
            fm_.resize(kLongueurFm + 9 + kNbrEchSynthese);
            for (size_t i = 0; i < fm_.size(); ++i)
                fm_[i] = 0.25f * static_cast<float>(std::sin(2.0 * M_PI * 5.0 * static_cast<double>(i) / 44100.0));
            source_.lente = 0;
            source_.adrEch = fm_.data() + 9;
            // The 9 samples between data() and adrEch are the guard samples declared here.
            source_.nbrEchGarde = 9;
            source_.nbrEchSynthese = kNbrEchSynthese;
            // Every voice slot's first FM input is pointed at the same source, so all voices are
            // modulated alike.
            for (long v = 0; v < kNbrVoiesMax; ++v)
                osc_.SetAdrBufferModulation(COscillateur::kEntreeFm1, &source_, v);
        }
    }
    // Paired with the Init in the constructor.
    ~Banc() { osc_.Fin(); }

    void Bloc()
    {
        if (!fm_.empty())
        {
            // The modulator advances by one block per call and wraps. For example, 43956 + 44 =
            // 44000, which becomes 0.
            positionFm_ = (positionFm_ + kNbrEchSynthese) % kLongueurFm;
            source_.adrEch = fm_.data() + 9 + positionFm_;
        }
        for (long v = 0; v < nbrVoies_; ++v)
        {
            // The one record is reused for each voice. Voice v is set v/7 octaves above 110 Hz, so
            // v = 7 gives 220 Hz and the voices do not share a pitch.
            record_.voie = v;
            record_.etat = kEtatVoieSonne;
            record_.frequence = static_cast<float>(110.0 * std::pow(2.0, v / 7.0));
            record_.largeur = 0.3f;
            osc_.Parametrage(&record_, COscillateur::kCmdVoie);
        }
        // One Synthese call renders all the voices set up above.
        osc_.Synthese();
    }

private:
    long nbrVoies_;
    TablesPartagees tables_;
    ParamOscillateur record_;
    COscillateur osc_;
    std::vector<float> fm_;
    BufferAudio source_;
    long positionFm_ = 0;
};

void Mesure(benchmark::State& state, std::vector<long> ports, bool fmRapide)
{
    const long nbrVoies = state.range(0);
    Banc banc(nbrVoies, ports, fmRapide);
    // 100 untimed blocks run before the timed loop.
    for (long n = 0; n < 100; ++n)
        banc.Bloc();
    for (auto _ : state)
        banc.Bloc();
    // Time per voice-sample (printed in seconds with an SI prefix, e.g. "9n").
    state.counters["per_voice_sample"] = benchmark::Counter(static_cast<double>(nbrVoies * kNbrEchSynthese),
                                                            benchmark::Counter::kIsIterationInvariantRate |
                                                                benchmark::Counter::kInvert);
}

void BM_OscillateurScie(benchmark::State& state) { Mesure(state, {COscillateur::kSortieScie}, false); }
void BM_OscillateurCarre(benchmark::State& state) { Mesure(state, {COscillateur::kSortieCarre}, false); }
void BM_OscillateurScieFmRapide(benchmark::State& state) { Mesure(state, {COscillateur::kSortieScie}, true); }
void BM_OscillateurCarreFmRapide(benchmark::State& state) { Mesure(state, {COscillateur::kSortieCarre}, true); }
}  // namespace

BENCHMARK(BM_OscillateurScie)->Arg(1)->Arg(8)->Arg(32);
BENCHMARK(BM_OscillateurCarre)->Arg(1)->Arg(8)->Arg(32);
BENCHMARK(BM_OscillateurScieFmRapide)->Arg(1)->Arg(8)->Arg(32);
BENCHMARK(BM_OscillateurCarreFmRapide)->Arg(1)->Arg(8)->Arg(32);
