// Renders a short phrase of the oscillator alone into a WAV file: four
// sawtooth notes, then four pulse notes, driven block by block the way the
// voice engine drives it (command 3 for the voice, then one 44-sample block).
#include <algorithm>
#include <cstdio>
#include <vector>

#include "COscillateur.h"
#include "TablesPartagees.h"
#include "WavWriter.h"

namespace
{
constexpr int kFrequenceEch = 44100;
constexpr double kDureeNote = 0.25;     // s, note and gap
constexpr double kDureeSon = 0.22;      // s of each note that sounds
constexpr double kFondu = 0.004;        // s of fade at each end of a note, against clicks
constexpr float kNiveau = 0.4f;

struct Note
{
    float hz;
    float largeur;
    long port;
};

// A minor arpeggio, up on the sawtooth, down on a narrowing pulse.
const Note kPhrase[] = {
    {110.0f, 0.0f, COscillateur::kSortieScie},   {130.81f, 0.0f, COscillateur::kSortieScie},
    {164.81f, 0.0f, COscillateur::kSortieScie},  {220.0f, 0.0f, COscillateur::kSortieScie},
    {329.63f, 0.5f, COscillateur::kSortieCarre}, {261.63f, 0.35f, COscillateur::kSortieCarre},
    {220.0f, 0.2f, COscillateur::kSortieCarre},  {164.81f, 0.1f, COscillateur::kSortieCarre},
};
}  // namespace

int main(int argc, char** argv)
{
    const char* chemin = argc > 1 ? argv[1] : "korvane-phrase.wav";

    TablesPartagees tables;
    tables.Construit();
    const DescripteurTable sinus = tables.Sinus();
    const DescripteurTable puissance16 = tables.Puissance16();
    ParamOscillateur record;
    record.nbrVoies = 1;
    record.tailleSinus = sinus.nbrPoints;
    record.tableSinus = sinus.adr;
    record.tablePuissance16 = puissance16.adr;
    record.taillePuissance16 = puissance16.nbrPoints;
    record.minPuissance16 = puissance16.borneInf;
    record.maxPuissance16 = puissance16.borneSup;

    COscillateur osc;
    osc.Init(&record, 2, kFrequenceEch, 1);
    const BufferAudio* scie = osc.GetAdrOutput(COscillateur::kSortieScie, 0);
    const BufferAudio* carre = osc.GetAdrOutput(COscillateur::kSortieCarre, 0);

    const long echParNote = static_cast<long>(kDureeNote * kFrequenceEch);
    const long echSon = static_cast<long>(kDureeSon * kFrequenceEch);
    const long echFondu = static_cast<long>(kFondu * kFrequenceEch);
    const long total = echParNote * static_cast<long>(sizeof(kPhrase) / sizeof(kPhrase[0]));
    std::vector<float> signal;
    signal.reserve(total + kNbrEchSynthese);

    for (long debut = 0; debut < total; debut += kNbrEchSynthese)
    {
        const Note& note = kPhrase[debut / echParNote];
        const long dansNote = debut % echParNote;
        record.voie = 0;
        record.etat = dansNote < echSon + echFondu ? kEtatVoieSonne : kEtatVoieRepos;
        record.frequence = note.hz;
        record.largeur = note.largeur;
        osc.Parametrage(&record, COscillateur::kCmdVoie);
        osc.Synthese();

        const float* sortie = (note.port == COscillateur::kSortieScie ? scie : carre)->adrEch;
        for (long i = 0; i < kNbrEchSynthese; ++i)
        {
            const long n = (debut + i) % echParNote;
            const float montee = std::min(1.0f, static_cast<float>(n) / echFondu);
            const float descente = std::clamp(static_cast<float>(echSon - n) / echFondu, 0.0f, 1.0f);
            signal.push_back(kNiveau * sortie[i] * std::min(montee, descente));
        }
    }
    osc.Fin();
    signal.resize(total);

    if (!EcritWav(chemin, signal, signal, kFrequenceEch))
    {
        std::fprintf(stderr, "cannot write %s\n", chemin);
        return 1;
    }
    std::printf("wrote %s\n", chemin);
    return 0;
}
