// The patch bay: output and input jacks resolved through the jack tables,
// cables plugged into all 32 voice slots, the amplifiers' normalled
// envelopes, and the engine's own outputs.
#include "CModZelk.h"

namespace
{
constexpr long kEntreeAudioVca1 = 132;          // a cable here also feeds ADSR1 into VCA1
constexpr long kEntreeAudioVca2 = 133;          // and here ADSR2 into VCA2

// Output jack numbers are valid only from 0 to kNbrJacksSortie - 1. Anything else is refused
// before it can index connectionOfOutput, including the -1 that the cable tables use for "no
// cable".
bool SortieValide(long output) { return output >= 0 && output < kNbrJacksSortie; }
bool EntreeValide(long input) { return input >= 0 && input < kNbrJacksEntree; }
}  // namespace

// Turns an output jack number into the buffer one voice of that module writes. DecritSortie splits
// the number into a module kind, an instance among identical modules, and a port among that
// module's outputs. The switch then asks the chosen module for the buffer.
BufferAudio* CModZelk::RechercheAdresseSortie(long output, long voie)
{
    const JackSortie j = DecritSortie(output);
    const long v = BorneVoie(voie, kNbrVoiesMax);
    switch (j.module)
    {
    case ModuleJack::Oscillateur:
        return oscillateurs[j.instance].GetAdrOutput(j.port, v);
    case ModuleJack::Filtre:
        // A filter has a single output per voice, so no port is passed.
        return filtres[j.instance].GetAdrOutput(v);
    case ModuleJack::Adsr:
        return adsr[j.instance].GetAdrOutput(j.port, v);
    case ModuleJack::Mixe:
        return mixe.GetAdrOutput(j.port, v);
    case ModuleJack::Moteur:
        // Moteur jacks are the engine's own outputs, served from sortiesMoteur through
        // GetAdrOutput at the end of this file.
        return GetAdrOutput(j.port, v);
    case ModuleJack::TriggDelai:
        return triggDelai.GetAdrOutput(j.port, v);
    case ModuleJack::Noise:
        return noise.GetAdrOutput(j.port, v);
    case ModuleJack::Lfo:
        return lfo[j.instance].GetAdrOutput(j.port, v);
    case ModuleJack::Sequenceur:
        return sequenceur.GetAdrOutput(j.port, v);
    case ModuleJack::Suiveur:
        return suiveurs[j.instance].GetAdrOutput(j.port, v);
    case ModuleJack::Sample:
        return samples[j.instance].GetAdrOutput(j.port, v);
    case ModuleJack::RingMod:
        return ringMod.GetAdrOutput(j.port, v);
    case ModuleJack::Formant:
        return formant.GetAdrOutput(j.port, v);
    case ModuleJack::Bodshift:
        return bodshift.GetAdrOutput(j.port, v);
    // Vca and Aucun have no output here and yield nullptr, which ValideConnection then hands to
    // InitAdresseEntree as the source.
    case ModuleJack::Vca:
    case ModuleJack::Aucun:
        break;
    }
    return nullptr;
}

// Releases what RechercheAdresseSortie obtained, case by case in the same kinds. A module kind
// added to one switch needs its matching call in the other.
void CModZelk::LibereAdresseSortie(long output, long voie)
{
    const JackSortie j = DecritSortie(output);
    const long v = BorneVoie(voie, kNbrVoiesMax);
    switch (j.module)
    {
    case ModuleJack::Oscillateur:
        oscillateurs[j.instance].LibereAdrOutput(j.port, v);
        break;
    case ModuleJack::Filtre:
        filtres[j.instance].LibereAdrOutput(v);
        break;
    case ModuleJack::Adsr:
        adsr[j.instance].LibereAdrOutput(j.port, v);
        break;
    case ModuleJack::Mixe:
        mixe.LibereAdrOutput(j.port, v);
        break;
    case ModuleJack::Moteur:
        LibereAdrOutput(j.port, v);
        break;
    case ModuleJack::TriggDelai:
        // Its release takes a single argument and counts module-wide users only.
        triggDelai.LibereAdrOutput(v);
        break;
    case ModuleJack::Noise:
        noise.LibereAdrOutput(j.port, v);
        break;
    case ModuleJack::Lfo:
        lfo[j.instance].LibereAdrOutput(j.port, v);
        break;
    case ModuleJack::Sequenceur:
        sequenceur.LibereAdrOutput(j.port, v);
        break;
    case ModuleJack::Suiveur:
        suiveurs[j.instance].LibereAdrOutput(j.port, v);
        break;
    case ModuleJack::Sample:
        samples[j.instance].LibereAdrOutput(j.port, v);
        break;
    case ModuleJack::RingMod:
        ringMod.LibereAdrOutput(j.port, v);
        break;
    case ModuleJack::Formant:
        formant.LibereAdrOutput(j.port, v);
        break;
    case ModuleJack::Bodshift:
        bodshift.LibereAdrOutput(j.port, v);
        break;
    case ModuleJack::Vca:
    case ModuleJack::Aucun:
        break;
    }
}

// Points one voice of an input jack at a source buffer. Some jack entries share a module kind but
// reach different setters, and j.branche picks among them.
void CModZelk::InitAdresseEntree(long input, BufferAudio* source, long voie)
{
    const JackEntree j = DecritEntree(input);
    const long v = BorneVoie(voie, kNbrVoiesMax);
    switch (j.module)
    {
    case ModuleJack::Oscillateur:
        oscillateurs[j.instance].SetAdrBufferModulation(j.port, source, v);
        break;
    case ModuleJack::Filtre:
        // InputFiltre is the filter's audio input, which has no port; every other filter branch is
        // a modulation port numbered by j.port.
        if (j.branche == BrancheEntree::InputFiltre)
            filtres[j.instance].SetAdrBufferInput(source, v);
        else
            filtres[j.instance].SetAdrBufferModulation(j.port, source, v);
        break;
    case ModuleJack::Mixe:
        if (j.branche == BrancheEntree::ModulationMixe)
            mixe.SetAdrBufferModulation(j.port, source, v);
        else
            mixe.SetAdrBufferInput(j.port, source, v);
        break;
    case ModuleJack::Vca:
        if (j.branche == BrancheEntree::ModulationVca)
            vca[j.instance].SetAdrModulation(j.port, source, v);
        else
            vca[j.instance].SetAdrBufferInput(j.port, source, v);
        break;
    case ModuleJack::Adsr:
        // An envelope has a single trigger input per voice, so no port is passed.
        adsr[j.instance].SetAdrBufferTrigg(source, v);
        break;
    case ModuleJack::TriggDelai:
        triggDelai.SetAdrBufferTriggInput(j.port, source, v);
        break;
    case ModuleJack::Noise:
        noise.SetAdrBufferInput(j.port, source, v);
        break;
    case ModuleJack::Lfo:
        lfo[j.instance].SetAdrBufferModulation(j.port, source, v);
        break;
    case ModuleJack::Sequenceur:
        // The sequencer's modulation input takes no port; its other branches are trigger inputs
        // selected by j.port.
        if (j.branche == BrancheEntree::ModulationSansPort)
            sequenceur.SetAdrBufferModulation(source, v);
        else
            sequenceur.SetAdrBufferTrigg(j.port, source, v);
        break;
    case ModuleJack::Suiveur:
        suiveurs[j.instance].SetAdrBufferInput(j.port, source, v);
        break;
    case ModuleJack::Sample:
        samples[j.instance].SetAdrBufferInput(j.port, source, v);
        break;
    case ModuleJack::RingMod:
        ringMod.SetAdrBufferInput(j.port, source, v);
        break;
    case ModuleJack::Formant:
        formant.SetAdrBufferInput(j.port, source, v);
        break;
    case ModuleJack::Bodshift:
        bodshift.SetAdrBufferInput(j.port, source, v);
        break;
    // The engine's own jacks are outputs only, so an input decoded as Moteur does nothing.
    case ModuleJack::Moteur:
    case ModuleJack::Aucun:
        break;
    }
}

// Undoes InitAdresseEntree for one voice, choosing branches the same way.
void CModZelk::LibereAdresseEntree(long input, long voie)
{
    const JackEntree j = DecritEntree(input);
    const long v = BorneVoie(voie, kNbrVoiesMax);
    switch (j.module)
    {
    case ModuleJack::Oscillateur:
        oscillateurs[j.instance].LibereAdrInput(j.port, v);
        break;
    case ModuleJack::Filtre:
        // Filter releases always take a port, so the audio input is released under
        // CFiltrage::kPortEntree rather than j.port.
        filtres[j.instance].LibereAdrInput(j.branche == BrancheEntree::InputFiltre ? CFiltrage::kPortEntree : j.port, v);
        break;
    case ModuleJack::Mixe:
        if (j.branche == BrancheEntree::ModulationMixe)
            mixe.LibereAdrMod(j.port, v);
        else
            mixe.LibereAdrInput(j.port, v);
        break;
    case ModuleJack::Vca:
        if (j.branche == BrancheEntree::ModulationVca)
            vca[j.instance].LibereAdrModulation(j.port, v);
        else
            vca[j.instance].LibereAdrInput(j.port, v);
        break;
    case ModuleJack::Adsr:
        adsr[j.instance].LibereAdrTrigg(v);
        break;
    case ModuleJack::TriggDelai:
        triggDelai.LibereAdrTrigg(j.port, v);
        break;
    case ModuleJack::Noise:
        noise.LibereAdrInput(j.port, v);
        break;
    case ModuleJack::Lfo:
        lfo[j.instance].LibereAdrInput(j.port, v);
        break;
    case ModuleJack::Sequenceur:
        if (j.branche == BrancheEntree::ModulationSansPort)
            sequenceur.LibereAdrModulation(v);
        else
            sequenceur.LibereAdrTrigg(j.port, v);
        break;
    case ModuleJack::Suiveur:
        suiveurs[j.instance].LibereAdrInput(j.port, v);
        break;
    case ModuleJack::Sample:
        samples[j.instance].LibereAdrInput(j.port, v);
        break;
    case ModuleJack::RingMod:
        ringMod.LibereAdrInput(j.port, v);
        break;
    case ModuleJack::Formant:
        formant.LibereAdrInput(j.port, v);
        break;
    case ModuleJack::Bodshift:
        bodshift.LibereAdrInput(j.port, v);
        break;
    case ModuleJack::Moteur:
    case ModuleJack::Aucun:
        break;
    }
}

// Makes a cable, records it in both tables and plugs it into every voice slot. It returns 0 on
// every path, so whether the cable was made is read back with RetourneConnectionEntree.
long CModZelk::ValideConnection(long output, long input)
{
    // Out-of-range jacks would index past the cable tables.
    if (!SortieValide(output) || !EntreeValide(input))
        return 0;
    // One cable per input: the caller removes the old cable first.
    if (connectionOfInput[input] >= 0)
        return 0;
    // An output may feed several inputs, but this slot is overwritten with the newest one.
    connectionOfOutput[output] = input;
    connectionOfInput[input] = output;
    // Every slot is plugged whatever the voice count, so a later change of
    // the voice count needs no replugging.
    for (long v = 0; v < kNbrVoiesMax; ++v)
        InitAdresseEntree(input, RechercheAdresseSortie(output, v), v);

    // An amplifier's envelope port is fed by its own envelope exactly while
    // its audio input carries a cable.
    if (input == kEntreeAudioVca1 || input == kEntreeAudioVca2)
    {
        // This relies on the two amplifier audio jacks being consecutive. Input 132 selects vca[0]
        // and adsr[0], and input 133 selects vca[1] and adsr[1].
        const long n = input - kEntreeAudioVca1;
        // Each voice's envelope buffer is taken here; LibereConnectionEntree gives it back with
        // LibereAdrOutput when this cable is removed.
        for (long v = 0; v < kNbrVoiesMax; ++v)
            vca[n].SetAdrModulation(kPortVcaEnveloppe, adsr[n].GetAdrOutput(kPortAdsrSortie, v), v);
    }
    return 0;
}

// Removes the cable on an input. The input's slots are released, then the normalled envelope for
// the amplifier jacks, then every slot of the source output. An out-of-range or empty input
// returns without change.
void CModZelk::LibereConnectionEntree(long input)
{
    if (!EntreeValide(input))
        return;
    const long o = connectionOfInput[input];
    if (o < 0)
        return;
    // The input is marked free before its slots are released, so it reads as unplugged from here
    // on.
    connectionOfInput[input] = -1;
    for (long v = 0; v < kNbrVoiesMax; ++v)
        LibereAdresseEntree(input, v);

    if (input == kEntreeAudioVca1 || input == kEntreeAudioVca2)
    {
        const long n = input - kEntreeAudioVca1;
        for (long v = 0; v < kNbrVoiesMax; ++v)
        {
            // Envelope link and envelope output are released per voice, matching the pair taken in
            // ValideConnection for the same jacks.
            vca[n].LibereAdrModulation(kPortVcaEnveloppe, v);
            adsr[n].LibereAdrOutput(kPortAdsrSortie, v);
        }
    }

    // Only the most recent cable of an output is remembered; it is forgotten
    // even when another cable from the same output remains.
    connectionOfOutput[o] = -1;
    // All kNbrVoiesMax slots of the source are released, balancing the one RechercheAdresseSortie
    // call per slot made when the cable was plugged.
    for (long v = 0; v < kNbrVoiesMax; ++v)
        LibereAdresseSortie(o, v);
}

long CModZelk::RetourneConnectionEntree(long input) const
{
    // -1 serves both as the out-of-range answer and as the table's "no cable" value.
    return EntreeValide(input) ? connectionOfInput[input] : -1;
}

long CModZelk::RetourneConnectionSortie(long output) const
{
    return SortieValide(output) ? connectionOfOutput[output] : -1;
}

// Serves the Moteur cases of the two switches above; type is the port from the jack table and is
// passed straight to sortiesMoteur.
BufferAudio* CModZelk::GetAdrOutput(long type, long voie)
{
    return sortiesMoteur.GetAdrOutput(type, voie);
}

void CModZelk::LibereAdrOutput(long type, long voie)
{
    sortiesMoteur.LibereAdrOutput(type, voie);
}
