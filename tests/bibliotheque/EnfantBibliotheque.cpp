// A plug-in process on the data root its environment names, for the tests
// that run several at once on one library or kill one in the middle of a
// change. It builds a real instance (which joins the library and imports the
// autoload folder), answers "pret", waits for a line on its input, does what
// its arguments ask, answers "fini" and ends:
//   rien                         nothing more (a start)
//   importe FILE                 imports the bank file
//   renomme BANK NAME            renames the bank
//   renomme-banque BANK SUB NAME renames the bank's sub-bank
//   supprime BANK                deletes the bank
//   enregistre                   saves the current sound into its preset
//   liste                        prints the library, one line per preset:
//                                bank (with "*" for a factory bank), sub-bank
//                                and preset, tab-separated (no waiting)
// "--usine" first places the factory bank file in the autoload folder, as
// the plug-in's first run does.
#include <cstdio>
#include <cstring>
#include <iostream>
#include <memory>
#include <string>

#include "BanqueUsine.h"
#include "CCPFileIO.h"
#include "KorvanerZelk.h"
#include "PresetTree.h"

namespace
{
constexpr int kEchec = 2;

void Dit(const char* mot)
{
    std::printf("%s\n", mot);
    std::fflush(stdout);
}

void Liste(const PresetTree& arbre)
{
    for (int b = 0; b < arbre.GetNbBank(); ++b)
    {
        const std::string banque = arbre.lectureNomFichier(b) + (arbre.IsBankWritable(b) ? "" : "*");
        for (int s = 0; s < arbre.GetNbrBanque(b); ++s)
            for (int p = 0; p < arbre.GetNbrInstrument(b, s); ++p)
                std::printf("%s\t%s\t%s\n", banque.c_str(), arbre.lectureNomBanque(b, s).c_str(),
                            arbre.lectureNomInstrument(b, s, p).c_str());
    }
    std::fflush(stdout);
}

int Importe(CKorvaner& k, const char* chemin)
{
    std::unique_ptr<CCPFileIO> io(CCPFileIO::GetFileIO(&k.Arbre()->Specific()));
    if (io->OpenAbsolute(chemin, "rb") != CCPFileIO::kOk)
        return kEchec;
    const int statut = k.ImportBank(io.get());
    io->Close();
    return statut == 0 ? 0 : kEchec;
}

int Agit(CKorvaner& k, int argc, char** argv)
{
    const std::string ordre = argv[0];
    PresetTree& arbre = *k.Arbre();
    if (ordre == "rien")
        return 0;
    if (ordre == "importe" && argc >= 2)
        return Importe(k, argv[1]);
    if (ordre == "enregistre")
        return k.WriteKorvaneParameter() == 0 ? 0 : kEchec;
    const int banque = argc >= 2 ? arbre.SearchBankName(argv[1]) : -1;
    if (banque < 0)
        return kEchec;
    if (ordre == "renomme" && argc >= 3)
        return k.RenommeFichier(banque, argv[2]) == 0 ? 0 : kEchec;
    if (ordre == "supprime")
        return k.SupprimeFichier(banque) == 0 ? 0 : kEchec;
    if (ordre == "renomme-banque" && argc >= 4)
    {
        const int sous = arbre.GetBankAt(banque)->SearchSubBankName(argv[2]);
        return k.RenommeBanque(banque, sous, argv[3]) == 0 ? 0 : kEchec;
    }
    return kEchec;
}
} // namespace

int main(int argc, char** argv)
{
    int premier = 1;
    if (premier < argc && std::strcmp(argv[premier], "--usine") == 0)
    {
        if (!BanqueUsine::Installe())
            return kEchec;
        ++premier;
    }
    if (premier >= argc)
        return kEchec;
    CKorvaner k;
    if (std::strcmp(argv[premier], "liste") == 0)
    {
        Liste(*k.Arbre());
        return 0;
    }
    Dit("pret");
    std::string ligne;
    std::getline(std::cin, ligne);
    const int statut = Agit(k, argc - premier, argv + premier);
    Dit("fini");
    return statut;
}
