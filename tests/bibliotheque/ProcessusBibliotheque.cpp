/*
 * Drives child plug-in processes over two pipes and turns their listings into sets of lines that
 * the library tests compare. Each child runs in the same order: it is started, "pret" is awaited,
 * "go" lets it act, and then it is either awaited or killed. The file also writes bank files in
 * the record format the importer reads and builds the fixture library. ToursDeCrash runs one
 * change to its end to learn its duration and both library states, then repeats it with kills at
 * random moments and sorts each result into old state, new state or fault.
 */
#include "ProcessusBibliotheque.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <random>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "PresetFolders.h"
#include "TempDataRoot.h"

namespace ProcessusBibliotheque
{
namespace
{
constexpr const char* kPret = "pret";
constexpr const char* kRacine = "@";
// Start of a listing line for the factory bank "Korvane2": its name, the "*" that marks it, then
// the tab.
constexpr const char* kBanqueUsine = "Korvane2*\t";
// A kill lands anywhere from the start of the change to a little after its
// usual end.
constexpr double kMargeDuree = 1.2;
constexpr int kBanquesEnPlus = 12;
constexpr int kSousBanquesBeta = 12;
constexpr const char* kFini = "fini";

// Builds one record: the tag, the data length as two bytes (high byte first), then the data. For
// example, "BANK" with "Grand" gives "BANK", 0x00, 0x05, "Grand".
std::string Record(const std::string& id, const std::string& data)
{
    return id + char(data.size() >> 8) + char(data.size() & 0xFF) + data;
}

std::string Compte(size_t n)
{
    char texte[16];
    // A precision of 2 on an integer pads to at least two digits: 3 becomes "03", 40 stays "40"
    // and 120 stays "120".
    std::snprintf(texte, sizeof texte, "%.2zu", n);
    return texte;
}

std::vector<std::string> AvecRacine(const std::vector<std::string>& arguments, const TempDataRoot& racine)
{
    std::vector<std::string> faits;
    // Only a leading "@" is replaced, so "@/big.kpt" becomes the root's path followed by
    // "/big.kpt".
    for (const std::string& a : arguments)
        faits.push_back(a.rfind(kRacine, 0) == 0 ? racine.Path() + a.substr(1) : a);
    return faits;
}
} // namespace

Enfant::Enfant(const std::vector<std::string>& arguments)
{
    int versEnfant[2];
    int depuisEnfant[2];
    // With O_CLOEXEC the pipe ends close at exec. Only the copies that dup2 places on stdin and
    // stdout survive into the child, so its end of file arrives when this side closes. If a pipe
    // fails, pid_, entree_ and sortie_ keep their empty values, and Ligne and AttendPret then
    // return false.
    if (::pipe2(versEnfant, O_CLOEXEC) != 0 || ::pipe2(depuisEnfant, O_CLOEXEC) != 0)
        return;
    // The argv pointers point into the strings of tous, which must stay alive until execv.
    std::vector<std::string> tous{KORVANE_ENFANT_BIBLIOTHEQUE};
    tous.insert(tous.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& a : tous)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_ = ::fork();
    // In the child, the pipes become its stdin and stdout. If execv returns, the child exits with
    // 127 and does not run on as a copy of the test.
    if (pid_ == 0)
    {
        ::dup2(versEnfant[0], STDIN_FILENO);
        ::dup2(depuisEnfant[1], STDOUT_FILENO);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(versEnfant[0]);
    ::close(depuisEnfant[1]);
    // The parent keeps the write end for "go" and reads the child's lines through a FILE so that
    // fgets can split them.
    entree_ = versEnfant[1];
    sortie_ = ::fdopen(depuisEnfant[0], "r");
}

Enfant::~Enfant()
{
    // The child is killed and reaped before its pipes are closed, so it never outlives the object
    // or stays a zombie.
    Tue();
    if (sortie_ != nullptr)
        std::fclose(sortie_);
    if (entree_ >= 0)
        ::close(entree_);
}

bool Enfant::Ligne(std::string& ligne)
{
    // A line longer than the buffer is returned in pieces. Only a trailing newline is removed.
    char texte[4096];
    if (sortie_ == nullptr || std::fgets(texte, sizeof texte, sortie_) == nullptr)
        return false;
    ligne = texte;
    if (!ligne.empty() && ligne.back() == '\n')
        ligne.pop_back();
    return true;
}

bool Enfant::AttendPret()
{
    std::string ligne;
    return Ligne(ligne) && ligne == kPret;
}

void Enfant::Lance()
{
    // The child only waits for a line, so any text ending in a newline releases it. The
    // terminating NUL is not sent.
    const char go[] = "go\n";
    if (entree_ >= 0)
        (void)!::write(entree_, go, sizeof go - 1);
}

int Enfant::Attend()
{
    // Once reaped, pid_ is -1, so a second Attend or Tue does nothing. A child ended by a signal,
    // such as Tue's SIGKILL, gives -1.
    if (pid_ <= 0)
        return -1;
    int etat = 0;
    ::waitpid(pid_, &etat, 0);
    pid_ = -1;
    return WIFEXITED(etat) ? WEXITSTATUS(etat) : -1;
}

void Enfant::Tue()
{
    if (pid_ <= 0)
        return;
    ::kill(pid_, SIGKILL);
    Attend();
}

std::string FichierBanque(const std::string& nom, const Contenu& contenu)
{
    // Each preset gets one parameter, Osc1 at 0.5. The counts are written as at least two digits
    // by Compte.
    std::string octets = Record("ZELK", "0000") + Record("BANK", nom) + Record("NBSB", Compte(contenu.size()));
    for (const auto& [sous, presets] : contenu)
    {
        octets += Record("SBNK", sous) + Record("NBPR", Compte(presets.size()));
        for (const std::string& preset : presets)
            octets += Record("PRST", preset) + Record("NBPA", "01") + Record("PARA", "Osc1")
                      + Record("PARV", "0.5");
    }
    return octets;
}

Contenu ContenuRegulier(const std::string& lettre, int sousBanques, int presets)
{
    Contenu contenu;
    for (int s = 0; s < sousBanques; ++s)
    {
        std::vector<std::string> noms;
        // Preset names join the letter, the sub-bank number and the preset number: "g3_1" is
        // letter g, sub-bank 3, preset 1.
        for (int p = 0; p < presets; ++p)
            noms.push_back(lettre + std::to_string(s) + "_" + std::to_string(p));
        // Two-digit numbers keep the file's order the sorted order.
        char sous[16];
        std::snprintf(sous, sizeof sous, "S%02d", s);
        contenu.push_back({sous, noms});
    }
    return contenu;
}

Liste LignesDe(const std::string& banque, const Contenu& contenu)
{
    Liste lignes;
    // Lines have the same shape as the child's listing, so the result can be compared directly
    // with a ListeAuDemarrage result.
    for (const auto& [sous, presets] : contenu)
        for (const std::string& preset : presets)
            lignes.insert(banque + "\t" + sous + "\t" + preset);
    return lignes;
}

Liste ListeAuDemarrage()
{
    // With "liste", the child prints its lines and exits without waiting for "go". Reading stops
    // at its end of file, and the child is then reaped.
    Enfant enfant({"liste"});
    Liste liste;
    std::string ligne;
    while (enfant.Ligne(ligne))
        liste.insert(ligne);
    enfant.Attend();
    return liste;
}

std::string Difference(const Liste& attendue, const Liste& obtenue)
{
    std::ostringstream texte;
    Liste manque;
    Liste enTrop;
    // Both inputs are sorted multisets, so repeated lines count. A line present twice in obtenue
    // and once in attendue gives one "extra". Equal lists give an empty text.
    std::set_difference(attendue.begin(), attendue.end(), obtenue.begin(), obtenue.end(),
                        std::inserter(manque, manque.end()));
    std::set_difference(obtenue.begin(), obtenue.end(), attendue.begin(), attendue.end(),
                        std::inserter(enTrop, enTrop.end()));
    for (const std::string& l : manque)
        texte << "missing: " << l << "\n";
    for (const std::string& l : enTrop)
        texte << "extra: " << l << "\n";
    return texte.str();
}

bool SansDoublon(const Liste& liste)
{
    // A set drops repeated lines, so the sizes differ only when some line appears more than once.
    return std::set<std::string>(liste.begin(), liste.end()).size() == liste.size();
}

void PrepareFixture(const TempDataRoot& racine)
{
    PresetFolders dossiers(racine);
    // Enough banks and sub-banks that a renumbering moves many folders.
    std::vector<std::string> banques{"Alpha", "Beta", "Delta", "Gamma"};
    // The added banks are named K10 to K21, which makes sixteen banks in all.
    for (int k = 0; k < kBanquesEnPlus; ++k)
        banques.push_back("K" + std::to_string(10 + k));
    for (int b = 0; b < int(banques.size()); ++b)
    {
        dossiers.Bank(b, banques[size_t(b)]);
        // Beta's sub-banks are S10 to S21 and the other banks' are S10 to S12. Each sub-bank holds
        // two presets, such as "B01" for Beta's first sub-bank and second preset.
        const int sousBanques = banques[size_t(b)] == "Beta" ? kSousBanquesBeta : 3;
        for (int s = 0; s < sousBanques; ++s)
        {
            dossiers.SubBank(b, s, "S" + std::to_string(10 + s));
            for (int p = 0; p < 2; ++p)
                dossiers.Preset(b, s, p, banques[size_t(b)].substr(0, 1) + std::to_string(s) + std::to_string(p),
                                "Osc1 0.5\n");
        }
    }
    // 40 sub-banks of 4 presets each make 160 presets to import.
    racine.WriteFile("big.kpt", FichierBanque("Grand", ContenuRegulier("g", 40, 4)));
}

std::vector<Changement> Changements()
{
    // The last bank and Beta's last sub-bank take names that sort first.
    return {
        {"import", {"importe", "@/big.kpt"}},
        {"bank rename", {"renomme", "K" + std::to_string(10 + kBanquesEnPlus - 1), "Aaa"}},
        {"sub-bank rename", {"renomme-banque", "Beta", "S" + std::to_string(10 + kSousBanquesBeta - 1), "A0"}},
        {"bank delete", {"supprime", "Alpha"}},
    };
}

Demarrages DeuxPremiersDemarrages()
{
    Demarrages bilan;
    {
        // Both build their instance (and run the autoloader) at once.
        Enfant a({"--usine", "rien"});
        Enfant b({"--usine", "rien"});
        // Each child builds its instance before answering "pret", so the two builds overlap. If
        // either child fails to start, the result keeps its defaults and both children are killed
        // as the scope ends.
        if (!a.AttendPret() || !b.AttendPret())
            return bilan;
        a.Lance();
        b.Lance();
        bilan.statutA = a.Attend();
        bilan.statutB = b.Attend();
    }
    // The listing starts only after both children have ended, because the block above destroys
    // them.
    for (const std::string& ligne : ListeAuDemarrage())
    {
        bilan.banques.insert(ligne.substr(0, ligne.find('\t')));
        bilan.presetsUsine += ligne.rfind(kBanqueUsine, 0) == 0 ? 1 : 0;
    }
    return bilan;
}

Bilan ToursDeCrash(const Changement& changement, int tours, unsigned graine)
{
    Bilan bilan;
    Liste avant;
    Liste apres;
    std::chrono::microseconds duree{0};
    {
        TempDataRoot racine;
        PrepareFixture(racine);
        // The state before the change is listed on the fresh fixture, before any child has changed
        // it.
        avant = ListeAuDemarrage();
        Enfant enfant(AvecRacine(changement.arguments, racine));
        if (!enfant.AttendPret())
        {
            bilan.fautes = 1;
            bilan.premiereFaute = "the child did not start";
            return bilan;
        }
        const auto debut = std::chrono::steady_clock::now();
        enfant.Lance();
        // The change itself, not the process's end.
        std::string ligne;
        // The time is taken at the "fini" line rather than at the process's end, so the duration
        // covers only the change.
        const bool fini = enfant.Ligne(ligne) && ligne == kFini;
        duree = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - debut);
        const int statut = fini ? enfant.Attend() : -1;
        apres = ListeAuDemarrage();
        // A change that fails, or that leaves the listing as it was, cannot tell a kill's outcome
        // apart from success, so no rounds are run.
        if (statut != 0 || apres == avant)
        {
            bilan.fautes = 1;
            bilan.premiereFaute = changement.nom + ": the change did not happen";
            return bilan;
        }
    }
    bilan.dureeUs = long(duree.count());
    // A fixed seed gives the same series of kill delays. For example, a change of 50000 µs draws
    // delays between 0 and 60000 µs.
    std::mt19937 aleatoire(graine);
    std::uniform_int_distribution<long> instant(0, long(double(duree.count()) * kMargeDuree));
    for (int t = 0; t < tours; ++t)
    {
        TempDataRoot racine;
        PrepareFixture(racine);
        {
            Enfant enfant(AvecRacine(changement.arguments, racine));
            // A round whose child does not start is skipped and not counted in tours.
            if (!enfant.AttendPret())
                continue;
            enfant.Lance();
            std::this_thread::sleep_for(std::chrono::microseconds(instant(aleatoire)));
            // A child that has already ended is still unreaped here, so the kill is harmless and
            // Tue reaps it.
            enfant.Tue();
        }
        const Liste obtenue = ListeAuDemarrage();
        ++bilan.tours;
        if (obtenue == avant)
            ++bilan.avant;
        else if (obtenue == apres)
            ++bilan.apres;
        else
        {
            // Every fault is counted, but only the first one records its differences against both
            // the new and the old state.
            if (bilan.fautes++ == 0)
                bilan.premiereFaute = changement.nom + ", round " + std::to_string(t) + ":\n"
                                      + Difference(apres, obtenue) + "(against the old state)\n"
                                      + Difference(avant, obtenue);
        }
    }
    return bilan;
}
} // namespace ProcessusBibliotheque
