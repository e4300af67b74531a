#pragma once
// A small rig that drives one oscillator the way the engine does: command 3
// for every voice before each block, then one block, collecting outputs.
#include <vector>

#include "COscillateur.h"

namespace banc
{
// The oscillator's outputs by their waveform.
namespace sorties
{
constexpr long kScie = COscillateur::kSortieScie;
constexpr long kCarre = COscillateur::kSortieCarre;
constexpr long kTriangle = COscillateur::kSortieTriangle;
constexpr long kSinus = COscillateur::kSortieSinus;
constexpr long kSynchro = COscillateur::kSortieSynchro;
constexpr long kTrigger = COscillateur::kSortieTrigger;
}  // namespace sorties

struct Note
{
    float frequence = 440.0f;
    float largeur = 0.5f;
    long etat = kEtatVoieSonne;
    long modeSynchro = 0;
    long lenteVoie = 0;
};

class BancOscillateur
{
public:
    // Drift off and random start phase off unless asked, so pitch is exact.
    explicit BancOscillateur(long sampleRate = 44100, long nbrVoies = 1, long numero = 1, bool derive = false)
    {
        record.nbrVoies = nbrVoies;
        osc.Init(&record, 2, sampleRate, numero);
        record.phaseAleatoire = 0;
        osc.Parametrage(&record, COscillateur::kCmdPhaseAleatoire);
        if (!derive)
        {
            record.profondeurDerive = 0.0f;
            osc.Parametrage(&record, COscillateur::kCmdDerive);
        }
        notes.resize(kNbrVoiesMax);
    }
    ~BancOscillateur() { osc.Fin(); }

    BufferAudio* Prend(long port, long voie = 0) { return osc.GetAdrOutput(port, voie); }
    void PrendTout(long port)
    {
        for (long v = 0; v < kNbrVoiesMax; ++v)
            osc.GetAdrOutput(port, v);
    }

    void Commande(long code) { osc.Parametrage(&record, code); }

    // Sends command 3 for voices 0..count-1, then renders one block.
    void Bloc(long nbrVoies = 1)
    {
        for (long v = 0; v < nbrVoies; ++v)
        {
            record.voie = v;
            record.etat = notes[v].etat;
            record.frequence = notes[v].frequence;
            record.largeur = notes[v].largeur;
            record.modeSynchro = notes[v].modeSynchro;
            record.lenteVoie = notes[v].lenteVoie;
            osc.Parametrage(&record, COscillateur::kCmdVoie);
        }
        osc.Synthese();
    }

    // Renders n blocks and returns the float output of one port and voice.
    std::vector<float> Rend(long port, long voie, long nbrBlocs, long nbrVoies = 1)
    {
        BufferAudio* b = osc.GetAdrOutput(port, voie);
        std::vector<float> out;
        out.reserve(nbrBlocs * kNbrEchSynthese);
        for (long n = 0; n < nbrBlocs; ++n)
        {
            Bloc(nbrVoies);
            out.insert(out.end(), b->adrEch, b->adrEch + kNbrEchSynthese);
        }
        osc.LibereAdrOutput(port, voie);
        return out;
    }

    // Renders n blocks and returns the float outputs of several ports of one voice.
    std::vector<std::vector<float>> RendPorts(std::vector<long> ports, long voie, long nbrBlocs, long nbrVoies = 1)
    {
        std::vector<BufferAudio*> b;
        for (long port : ports)
            b.push_back(osc.GetAdrOutput(port, voie));
        std::vector<std::vector<float>> out(ports.size());
        for (long n = 0; n < nbrBlocs; ++n)
        {
            Bloc(nbrVoies);
            for (size_t k = 0; k < ports.size(); ++k)
                out[k].insert(out[k].end(), b[k]->adrEch, b[k]->adrEch + kNbrEchSynthese);
        }
        for (long port : ports)
            osc.LibereAdrOutput(port, voie);
        return out;
    }

    ParamOscillateur record;
    COscillateur osc;
    std::vector<Note> notes;
};

// A source buffer filled by the test, plugged where a module output would be.
struct SourceTest
{
    explicit SourceTest(long lente = 1, long garde = 9) : donnees(garde + kNbrEchSynthese, 0.0f)
    {
        buffer.lente = lente;
        buffer.adrEch = donnees.data() + garde;
        buffer.nbrEchGarde = garde;
        buffer.nbrEchSynthese = kNbrEchSynthese;
    }
    // buffer points into donnees: a copy would point into the original.
    SourceTest(const SourceTest&) = delete;
    SourceTest& operator=(const SourceTest&) = delete;

    void Remplit(float x)
    {
        for (float& d : donnees)
            d = x;
    }
    std::vector<float> donnees;
    BufferAudio buffer;
};
}  // namespace banc
