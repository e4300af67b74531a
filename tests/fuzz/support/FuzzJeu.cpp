/*
 * Plays a loaded plug-in the way a host does, using only its AEffect dispatcher and
 * processReplacing. Demarre sets a 44100 Hz rate and a kFrames block size, then turns processing
 * on, and it must run before JoueUnBloc. JoueUnBloc sends one note-on (note 60, velocity 100),
 * renders a single stereo block and aborts the run if any sample is not finite.
 */
#include "FuzzJeu.h"

#include <cmath>
#include <vector>

#include "FuzzParts.h"

namespace
{
constexpr float kFrequence = 44100.0f;
constexpr int kNoteOn = 0x90;
constexpr int kDo = 60;
constexpr int kVelocite = 100;

// The index argument is always 0, because none of the opcodes sent here uses it.
VstIntPtr Envoie(AEffect* effet, VstInt32 opcode, VstIntPtr valeur, void* ptr, float opt = 0.0f)
{
    return effet->dispatcher(effet, opcode, 0, valeur, ptr, opt);
}
} // namespace

namespace FuzzJeu
{
void Demarre(AEffect* effet)
{
    Envoie(effet, effSetSampleRate, 0, nullptr, kFrequence);
    Envoie(effet, effSetBlockSize, kFrames, nullptr);
    Envoie(effet, effMainsChanged, 1, nullptr);
}

void JoueUnBloc(AEffect* effet)
{
    VstMidiEvent note{};
    note.type = kVstMidiType;
    note.byteSize = sizeof note;
    note.midiData[0] = char(kNoteOn);
    note.midiData[1] = kDo;
    note.midiData[2] = kVelocite;
    // The list holds its pointers after its header, as a host lays it out.
    std::vector<char> liste(sizeof(VstEvents) + sizeof(VstEvent*));
    auto* evenements = reinterpret_cast<VstEvents*>(liste.data());
    evenements->numEvents = 1;
    evenements->events[0] = reinterpret_cast<VstEvent*>(&note);
    Envoie(effet, effProcessEvents, 0, evenements);
    // The input pointer is null, so only the two output buffers of kFrames samples each are given
    // to the plug-in.
    std::vector<float> gauche(kFrames), droite(kFrames);
    float* sorties[2] = {gauche.data(), droite.data()};
    effet->processReplacing(effet, nullptr, sorties, kFrames);
    // Every frame of both channels is checked, so a single NaN or infinity fails the input.
    for (int i = 0; i < kFrames; ++i)
        FuzzParts::Check(std::isfinite(gauche[std::size_t(i)]) && std::isfinite(droite[std::size_t(i)]),
                         "the block is finite");
}
} // namespace FuzzJeu
