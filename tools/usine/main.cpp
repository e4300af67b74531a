// korvane-usine: builds the factory bank file from the patches of
// PatchUsine, through the plug-in's own parameter road, patch writer and
// bank-file writer, in a library of its own under a temporary data root.
//
//   korvane-usine OUT.kpt
//
// Each patch is also played (a chord, then a note held alone) and its peak,
// RMS and mean (DC) levels are printed: a patch that stays silent fails the build.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "CBank.h"
#include "CCPFileIO.h"
#include "KorvanerZelk.h"
#include "PatchUsine.h"
#include "PresetTree.h"

namespace
{
constexpr const char* kNomBanque = "Korvane2";
constexpr const char* kNomSousBanque = "Factory";
constexpr float kFrequence = 44100.0f;
constexpr int kTampon = 256;
constexpr int kTamponsJoues = 300; // about 1.7 s
constexpr int kTamponsTenus = 200;
constexpr float kSeuilSilence = 0.01f;
constexpr float kSeuilSaturation = 1.0f;
constexpr int kAccord[] = {48, 55, 60, 64};

struct Niveaux
{
    float crete = 0.0f;
    double carres = 0.0;
    double somme = 0.0; // of the samples: a lasting offset shows here
    long n = 0;
};

void Joue(CKorvaner& k, int tampons, Niveaux& niveaux)
{
    std::vector<float> g(kTampon), d(kTampon);
    float* sorties[2] = {g.data(), d.data()};
    for (int t = 0; t < tampons; ++t)
    {
        k.processReplacing(nullptr, sorties, kTampon);
        for (int i = 0; i < kTampon; ++i)
            for (float v : {g[size_t(i)], d[size_t(i)]})
            {
                niveaux.crete = std::max(niveaux.crete, std::fabs(v));
                niveaux.carres += double(v) * v;
                niveaux.somme += v;
                ++niveaux.n;
            }
    }
}

Niveaux Ecoute(CKorvaner& k)
{
    Niveaux niveaux;
    k.setSampleRate(kFrequence);
    k.resume();
    for (int touche : kAccord)
        k.TraitEvenement(touche, 100, 0);
    Joue(k, kTamponsJoues, niveaux);
    for (int touche : kAccord)
        k.TraitEvenement(touche, 0, 0);
    Joue(k, kTamponsTenus / 2, niveaux);
    k.TraitEvenement(67, 110, 0);
    Joue(k, kTamponsTenus, niveaux);
    k.TraitEvenement(67, 0, 0);
    Joue(k, kTamponsTenus, niveaux);
    k.suspend();
    return niveaux;
}

std::string Lit(const std::string& chemin)
{
    std::ifstream in(chemin, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The bank record of an exported file renamed: its bank becomes a factory
// bank. Records are a 4-byte id, a 16-bit big-endian length and the data.
bool MarqueUsine(std::string& fichier)
{
    size_t pos = 0;
    while (pos + 6 <= fichier.size())
    {
        const size_t taille = (size_t(uint8_t(fichier[pos + 4])) << 8) | uint8_t(fichier[pos + 5]);
        if (fichier.compare(pos, 4, CBank::kRecordBank) == 0)
        {
            const std::string nom = std::string(kNomBanque) + CBank::kFactorySuffix;
            const std::string record = std::string(CBank::kRecordBank) + char(nom.size() >> 8)
                                       + char(nom.size() & 0xFF) + nom;
            fichier.replace(pos, 6 + taille, record);
            return true;
        }
        pos += 6 + taille;
    }
    return false;
}
}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: korvane-usine OUT.kpt\n");
        return 2;
    }
    const std::string sortie = argv[1];
    std::string racine = (std::filesystem::temp_directory_path() / "korvane-usine-XXXXXX").string();
    if (::mkdtemp(racine.data()) == nullptr)
        return 1;
    ::setenv("KORVANE2_DATA_ROOT", racine.c_str(), 1);
    int statut = 0;
    {
        CKorvaner k;
        PresetTree* arbre = k.Arbre();
        const auto& patches = PatchUsine::Liste();
        std::string banque = kNomBanque, sousBanque = kNomSousBanque, premier = patches.front().nom;
        if (arbre->CreerRepertoireFichier(banque, sousBanque, premier) != PresetTree::kOk)
            return 1;
        // Next to the default user bank every new library holds.
        const int b = arbre->SearchBankName(banque.c_str());
        if (b < 0)
            return 1;
        for (size_t i = 1; i < patches.size(); ++i)
        {
            std::string nom = patches[i].nom;
            arbre->CreerRepertoireInstrument(nom, b, 0);
        }
        for (size_t i = 0; i < patches.size(); ++i)
        {
            k.SetIndicePreset(b, 0, long(i)); // no file yet: the default patch
            patches[i].regle(k);
            if (k.WriteKorvaneParameter() != 0 || k.NomInstrumentArbre() != patches[i].nom)
            {
                std::fprintf(stderr, "%s: not saved\n", patches[i].nom);
                statut = 1;
            }
        }
        // Played back from the saved files, as a user gets them.
        for (size_t i = 0; i < patches.size(); ++i)
        {
            k.SetIndicePreset(b, 0, long(i));
            const Niveaux n = Ecoute(k);
            const double rms = n.n ? std::sqrt(n.carres / double(n.n)) : 0.0;
            const double dc = n.n ? n.somme / double(n.n) : 0.0;
            std::printf("%-16s peak %.3f rms %.4f dc %+.5f\n", patches[i].nom, double(n.crete), rms, dc);
            if (!(n.crete > kSeuilSilence) || n.crete > kSeuilSaturation)
                statut = 1;
        }
        const std::string temporaire = racine + "/export.kpt";
        std::unique_ptr<CCPFileIO> io(CCPFileIO::GetFileIO(&arbre->Specific()));
        if (io->OpenAbsolute(temporaire.c_str(), "wb") != CCPFileIO::kOk || k.ExportBank(io.get()) != 0)
            statut = 1;
        io->Close();
        std::string fichier = Lit(temporaire);
        if (!MarqueUsine(fichier))
            statut = 1;
        std::ofstream out(sortie, std::ios::binary | std::ios::trunc);
        out.write(fichier.data(), std::streamsize(fichier.size()));
        if (!out)
            statut = 1;
    }
    std::error_code ignore;
    std::filesystem::remove_all(racine, ignore);
    return statut;
}
