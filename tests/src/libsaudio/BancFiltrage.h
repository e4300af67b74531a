#pragma once
// A multimode filter set up the way the engine drives it, with source buffers
// the test writes into, for the filter tests and their measurements.
#include <array>
#include <cstdint>
#include <cmath>
#include <memory>
#include <vector>

#include "CFiltrage.h"
#include "ConstantesTest.h"
#include "SignauxTest.h"
#include "SourceBloc.h"
#include "TablesPartagees.h"

namespace bancfiltrage
{
class Banc
{
public:
    // The engine lends its tables; passing false leaves the record's table
    // pointers null so that the filter builds its own.
    explicit Banc(long nbrVoies = 1, bool tablesMoteur = true)
    {
        record.nbrVoies = nbrVoies;
        record.nbrEchSynthese = kBloc;
        record.nbrEchGarde = kGarde;
        if (tablesMoteur)
        {
            tables.Construit();
            record.tablePuissance512 = tables.Puissance512();
            record.tablePuissance8 = tables.Puissance8();
            record.tablePuissance10 = tables.Puissance10();
            record.tableTangente = tables.Tangente();
            record.tableSinus = tables.Sinus();
        }
        filtre.Init(&record, 2, static_cast<long>(kFe));
        // Drift off, so that measurements repeat exactly.
        Derive(2e-6f, 0.0f);
        for (long v = 0; v < nbrVoies; ++v)
        {
            sorties[v] = filtre.GetAdrOutput(v);
            filtre.SetAdrBufferInput(&entree.buffer, v);
            Etat(v, kEtatVoieSonne);
        }
        entree.buffer.lente = 0;
    }
    ~Banc() { filtre.Fin(); }

    void Regle(long type, float frequence, float resonance = 0.0f, float gain = 0.0f, float largeur = 0.0f,
               long voie = 0)
    {
        record.voie = voie;
        record.type = type;
        record.frequence = frequence;
        record.resonance = resonance;
        record.gain = gain;
        record.largeurBande = largeur;
        filtre.Parametrage(&record, CFiltrage::kCmdReglageVoie);
    }
    void Etat(long voie, long etat)
    {
        record.voie = voie;
        record.etat = etat;
        filtre.Parametrage(&record, CFiltrage::kCmdEtatVoie);
    }
    void Derive(float lissage, float profondeur)
    {
        record.lissageDerive = lissage;
        record.profondeurDerive = profondeur;
        filtre.Parametrage(&record, CFiltrage::kCmdDerive);
    }
    void Profondeurs(std::array<float, 4> p)
    {
        for (int i = 0; i < 4; ++i)
            record.profondeurFm[i] = p[i];
        filtre.Parametrage(&record, CFiltrage::kCmdProfondeurs);
    }
    // Plugs a constant into modulation port 13..16 of every voice.
    void Module(long port, float valeur, bool audio = false)
    {
        SourceBloc& s = modulations[port - CFiltrage::kPortFm1];
        s.Constante(valeur);
        s.buffer.lente = audio ? 0 : 1;
        for (long v = 0; v < record.nbrVoies; ++v)
            filtre.SetAdrBufferModulation(port, &s.buffer, v);
    }

    // Renders as many blocks as the input needs (zeros past its end) and
    // returns the first input.size() samples of one voice's output.
    std::vector<float> Rend(const std::vector<float>& in, long voie = 0)
    {
        std::vector<float> out;
        out.reserve(in.size() + kBloc);
        for (size_t debut = 0; debut < in.size(); debut += kBloc)
        {
            for (long n = 0; n < kBloc; ++n)
                entree.buffer.adrEch[n] = debut + n < in.size() ? in[debut + n] : 0.0f;
            filtre.Filtrage();
            out.insert(out.end(), sorties[voie]->adrEch, sorties[voie]->adrEch + kBloc);
        }
        out.resize(in.size());
        return out;
    }
    std::vector<float> Silence(size_t n, long voie = 0) { return Rend(std::vector<float>(n, 0.0f), voie); }

    TablesPartagees tables;
    ParamFiltrage record;
    CFiltrage filtre;
    SourceBloc entree;
    std::array<SourceBloc, 4> modulations;
    std::array<BufferAudio*, kNbrVoiesMax> sorties{};
};

// Amplitude of the component at hz by a least-squares fit of a sine and a
// cosine, free of the leakage a plain correlation shows on short windows.
inline double Amplitude(const std::vector<float>& s, size_t debut, double hz, double rate = kFe)
{
    const double w = 2.0 * 3.14159265358979323846 * hz / rate;
    double cc = 0.0, ss = 0.0, cs = 0.0, xc = 0.0, xs = 0.0;
    for (size_t n = debut; n < s.size(); ++n)
    {
        const double c = std::cos(w * static_cast<double>(n));
        const double si = std::sin(w * static_cast<double>(n));
        cc += c * c;
        ss += si * si;
        cs += c * si;
        xc += s[n] * c;
        xs += s[n] * si;
    }
    const double det = cc * ss - cs * cs;
    const double a = (xc * ss - xs * cs) / det;
    const double b = (xs * cc - xc * cs) / det;
    return std::hypot(a, b);
}

// Reproducible white noise, uniform in -amplitude..amplitude.
inline std::vector<float> Bruit(size_t n, unsigned graine = 1u, float amplitude = 0.5f)
{
    return BruitCongruentiel(n, graine * 2654435761u + 1u, amplitude);
}

// Steady-state gain in dB at hz, after the filter has settled.
inline double GainMesure(Banc& banc, double hz, double amplitude = 0.25, long voie = 0, double rate = kFe)
{
    const size_t n = 24576;
    const size_t debut = 8192;
    std::vector<float> in(n);
    for (size_t i = 0; i < n; ++i)
        in[i] = static_cast<float>(amplitude * std::sin(2.0 * 3.14159265358979323846 * hz * i / rate));
    const auto out = banc.Rend(in, voie);
    return 20.0 * std::log10(Amplitude(out, debut, hz, rate) / Amplitude(in, debut, hz, rate));
}
}  // namespace bancfiltrage
