// Host-shell side of CKorvaner, as far as the parameter road needs it: engine
// set-up and sample rate, program selection, tempo and MIDI program change.
// Small stand-ins until the plug-in shell is built around them.
#include <algorithm>

#include "CodesZelk.h"
#include "KorvanerZelk.h"
#include "ParamIndexMap.h"

namespace
{
constexpr float kFrequenceInitiale = 44100.0f;
constexpr float kFrequenceMinimale = 1.0f; // the engine divides by the rate
constexpr double kTempoInitial = 120.0;
constexpr double kTempoMinimal = 1.0;
constexpr double kTempoMaximal = 350.0;
// Groups that read the host tempo: delay, LFO1, LFO2, sequencer.
constexpr int kIndexSynchroTempo[] = {384, 385, 386, 388};
constexpr int kSelecteurInstrument = 698;
} // namespace

void CKorvaner::initProcess()
{
    // The engine allocates once; a later call only resets the rate and the state here.
    if (moteur_ && !moteurInitialise_)
    {
        moteur_->Init(&commande_);
        moteurInitialise_ = true;
    }
    commande_.freqEch = kFrequenceInitiale;
    Envoie(CodeZelk::kFrequenceEch);
    tempoHote_ = kTempoInitial;
    demandeChargement_ = 0;
    std::fill(std::begin(verrousBoutons_), std::end(verrousBoutons_), int64_t{0});
}

void CKorvaner::setSampleRate(float rate)
{
    changementFrequence_ = 1;
    // std::max keeps its first argument for NaN as well.
    commande_.freqEch = std::max(kFrequenceMinimale, rate);
    Envoie(CodeZelk::kFrequenceEch);
    changementFrequence_ = 0;
}

// One program only: any number selects it.
void CKorvaner::setProgram(int)
{
    programmeCourant_ = 0;
    for (int index = 0; index < kNbrParametres; ++index)
        setParameterAutomated(index, getParameter(index));
}

void CKorvaner::setParameterAutomated(int index, float value)
{
    setParameter(index, value);
    // Indices below kNbrParametresHote are reported to the host here once
    // the shell has one.
}

void CKorvaner::ProgrammeMidi(int program)
{
    demandeChargement_ = 1;
    const int64_t nbr = nbrInstruments_;
    if (nbr <= 0)
        return;
    const int64_t p = std::min<int64_t>(std::max(program, 0), nbr - 1);
    const float position = static_cast<float>(p) / static_cast<float>(nbr);
    // Already there: the request waits for the next selector change.
    if (getParameter(kSelecteurInstrument) == position)
        return;
    setParameter(kSelecteurInstrument, position);
    if (editeur_)
        editeur_->programChanged();
}

void CKorvaner::ChangeTempoHote(double bpm)
{
    const double tempo = std::min(kTempoMaximal, std::max(kTempoMinimal, bpm));
    if (tempo == tempoHote_)
        return;
    tempoHote_ = tempo;
    for (int index : kIndexSynchroTempo)
        setParameter(index, getParameter(index));
}

void CKorvaner::TraitEvenement(int key, int velocity, int)
{
    commandeNotes_.note = key;
    commandeNotes_.valeur = velocity > 0 ? CodeZelk::kEvenementNoteOn : CodeZelk::kEvenementNoteOff;
    commandeNotes_.velocite = velocity > 0 ? velocity : 0;
    if (moteur_)
        moteur_->Parametrage(&commandeNotes_, CodeZelk::kNote);
    if (editeur_)
    {
        if (velocity > 0)
            editeur_->sendNoteOn(key);
        else
            editeur_->sendNoteOff(key);
    }
}
