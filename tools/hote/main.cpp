// korvane-hote: plays a VST 2.4 plug-in shared object the way a host does,
// through its entry point, and writes what it renders to a WAV file.
//
//   korvane-hote PLUGIN.so OUT.wav [--notes LIST | --midi FILE.mid]
//                [--buffer N] [--rate HZ] [--tail SECONDS]
//                [--load-chunk FILE] [--save-chunk FILE] [--set INDEX=VALUE,...]
//
// --set stores parameter values (through the plug-in's setParameter) after
// any chunk is loaded and before the notes play.
// LIST is start:key:velocity:length,... with start and length in seconds.
// Without notes or a MIDI file a short phrase of chords and a melody plays.
//
//   korvane-hote PLUGIN.so --gui SECONDS [--grab FILE.ppm]
//
// opens the plug-in's editor in a window instead (see ModeFenetre.h).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "FichierMidi.h"
#include "HoteVst.h"
#include "ModeFenetre.h"
#include "WavWriter.h"

namespace
{
constexpr long kTamponDefaut = 256;
constexpr double kFrequenceDefaut = 44100.0;
constexpr double kQueueDefaut = 2.0;
constexpr unsigned char kNoteOn = 0x90;
constexpr unsigned char kNoteOff = 0x80;
// Exit status: 0 rendered, 1 a file or the plug-in failed, 2 a bad command line.
constexpr int kStatutRendu = 0;
constexpr int kStatutEchec = 1;
constexpr int kStatutUsage = 2;

struct Options
{
    std::string greffon, sortie, notes, midi, chargeChunk, sauveChunk, reglages;
    long tampon = kTamponDefaut;
    double frequence = kFrequenceDefaut;
    double queue = kQueueDefaut;
};

void Note(std::vector<HoteVst::Evenement>& e, double debut, int touche, int velocite, double duree, double f)
{
    const auto t = static_cast<unsigned char>(touche & 0x7F);
    e.push_back({static_cast<long>(debut * f), {kNoteOn, t, static_cast<unsigned char>(velocite & 0x7F)}});
    e.push_back({static_cast<long>((debut + duree) * f), {kNoteOff, t, 0}});
}

// Four bars at 100 BPM: chords on every bar, a melody in eighths above.
void Phrase(std::vector<HoteVst::Evenement>& e, double f)
{
    const double noire = 0.6;
    const int accords[4][3] = {{57, 60, 64}, {53, 57, 60}, {55, 59, 62}, {52, 55, 59}};
    const int melodie[16] = {76, 74, 72, 74, 76, 76, 76, 72, 74, 74, 74, 79, 76, 74, 72, 71};
    for (int mesure = 0; mesure < 4; ++mesure)
        for (int k : accords[mesure])
            Note(e, 4 * noire * mesure, k, 80, 4 * noire * 0.95, f);
    for (int i = 0; i < 16; ++i)
        Note(e, noire * i, melodie[i], 100, noire * 0.9, f);
}

bool LitNotes(const std::string& liste, std::vector<HoteVst::Evenement>& e, double f)
{
    std::stringstream s(liste);
    std::string element;
    while (std::getline(s, element, ','))
    {
        double debut = 0, duree = 0;
        int touche = 0, velocite = 0;
        if (std::sscanf(element.c_str(), "%lf:%d:%d:%lf", &debut, &touche, &velocite, &duree) != 4 || debut < 0 ||
            duree <= 0 || touche < 0 || touche > 127 || velocite < 1 || velocite > 127)
            return false;
        Note(e, debut, touche, velocite, duree, f);
    }
    return true;
}

bool Regle(const std::string& liste, AEffect* effet)
{
    std::stringstream s(liste);
    std::string element;
    while (std::getline(s, element, ','))
    {
        int index = 0;
        float valeur = 0.0f;
        if (std::sscanf(element.c_str(), "%d=%f", &index, &valeur) != 2 || index < 0)
            return false;
        effet->setParameter(effet, index, valeur);
    }
    return true;
}

bool Options_(int argc, char** argv, Options& o)
{
    if (argc < 3)
        return false;
    o.greffon = argv[1];
    o.sortie = argv[2];
    for (int i = 3; i < argc; ++i)
    {
        const std::string a = argv[i];
        if (i + 1 >= argc)
            return false;
        const std::string v = argv[++i];
        if (a == "--notes")
            o.notes = v;
        else if (a == "--midi")
            o.midi = v;
        else if (a == "--buffer")
            o.tampon = std::atol(v.c_str());
        else if (a == "--rate")
            o.frequence = std::atof(v.c_str());
        else if (a == "--tail")
            o.queue = std::atof(v.c_str());
        else if (a == "--load-chunk")
            o.chargeChunk = v;
        else if (a == "--save-chunk")
            o.sauveChunk = v;
        else if (a == "--set")
            o.reglages = v;
        else
            return false;
    }
    return o.tampon > 0 && o.frequence >= 1.0 && o.queue >= 0.0;
}

// The events to play, in time order: from the MIDI file, the note list, or
// the built-in phrase.
int Evenements(const Options& o, std::vector<HoteVst::Evenement>& evenements)
{
    std::string erreur;
    if (!o.midi.empty())
    {
        if (!FichierMidi::Lit(o.midi, o.frequence, evenements, erreur))
        {
            std::fprintf(stderr, "%s\n", erreur.c_str());
            return kStatutEchec;
        }
    }
    else if (!o.notes.empty())
    {
        if (!LitNotes(o.notes, evenements, o.frequence))
        {
            std::fprintf(stderr, "bad note list\n");
            return kStatutUsage;
        }
    }
    else
        Phrase(evenements, o.frequence);
    std::stable_sort(evenements.begin(), evenements.end(),
                     [](const HoteVst::Evenement& a, const HoteVst::Evenement& b) { return a.position < b.position; });
    return kStatutRendu;
}

// Loads and starts the plug-in, then restores the chunk and the --set values.
int ChargeGreffon(HoteVst& hote, const Options& o)
{
    // It renders to a file as fast as it can: an offline render.
    hote.niveauTraitement = kVstProcessLevelOffline;
    if (!hote.Charge(o.greffon))
    {
        std::fprintf(stderr, "%s: %s\n", o.greffon.c_str(), hote.Erreur().c_str());
        return kStatutEchec;
    }
    hote.Demarre(static_cast<float>(o.frequence), static_cast<int>(o.tampon));
    if (!o.chargeChunk.empty())
    {
        std::ifstream f(o.chargeChunk, std::ios::binary);
        const std::vector<uint8_t> chunk((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
        if (chunk.empty())
        {
            std::fprintf(stderr, "cannot read %s\n", o.chargeChunk.c_str());
            return kStatutEchec;
        }
        hote.RestaureChunk(chunk);
    }
    if (!o.reglages.empty() && !Regle(o.reglages, hote.Effet()))
    {
        std::fprintf(stderr, "bad --set list\n");
        return kStatutUsage;
    }
    return kStatutRendu;
}

bool SauveChunk(HoteVst& hote, const std::string& chemin)
{
    const std::vector<uint8_t> chunk = hote.Chunk();
    std::ofstream f(chemin, std::ios::binary);
    f.write(reinterpret_cast<const char*>(chunk.data()), static_cast<std::streamsize>(chunk.size()));
    if (!f)
    {
        std::fprintf(stderr, "cannot write %s\n", chemin.c_str());
        return false;
    }
    return true;
}

// Writes the render and reports its length, peak and RMS on stdout.
int EcritRendu(const char* nom, const Options& o, long fin, const std::vector<float>& gauche,
                const std::vector<float>& droite)
{
    double crete = 0.0, energie = 0.0;
    for (size_t i = 0; i < gauche.size(); ++i)
    {
        crete = std::max(crete, static_cast<double>(std::max(std::fabs(gauche[i]), std::fabs(droite[i]))));
        energie += 0.5 * (static_cast<double>(gauche[i]) * gauche[i] + static_cast<double>(droite[i]) * droite[i]);
    }
    if (!EcritWav(o.sortie, gauche, droite, static_cast<int>(o.frequence)))
    {
        std::fprintf(stderr, "cannot write %s\n", o.sortie.c_str());
        return kStatutEchec;
    }
    std::printf("%s: wrote %s, %.2f s, peak %.3f, RMS %.4f\n", nom, o.sortie.c_str(), fin / o.frequence, crete,
                gauche.empty() ? 0.0 : std::sqrt(energie / static_cast<double>(gauche.size())));
    return kStatutRendu;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc >= 3 && std::string(argv[2]) == "--gui")
        return ModeFenetre(argv[1], argc, argv);
    Options o;
    if (!Options_(argc, argv, o))
    {
        std::fprintf(stderr, "usage: korvane-hote PLUGIN.so OUT.wav [--notes start:key:velocity:length,...] "
                             "[--midi FILE.mid] [--buffer N] [--rate HZ] [--tail S] [--load-chunk F] [--save-chunk F] [--set I=V,...]\n");
        return kStatutUsage;
    }
    std::vector<HoteVst::Evenement> evenements;
    if (const int code = Evenements(o, evenements); code != kStatutRendu)
        return code;
    HoteVst hote;
    if (const int code = ChargeGreffon(hote, o); code != kStatutRendu)
        return code;
    const long fin = (evenements.empty() ? 0 : evenements.back().position) + static_cast<long>(o.queue * o.frequence);
    std::vector<float> gauche, droite;
    hote.Rend(evenements, gauche, droite, fin, o.tampon);
    if (!o.sauveChunk.empty() && !SauveChunk(hote, o.sauveChunk))
        return kStatutEchec;
    char nom[64] = {};
    hote.Dispatch(effGetEffectName, 0, 0, nom);
    hote.Ferme();
    return EcritRendu(nom, o, fin, gauche, droite);
}
