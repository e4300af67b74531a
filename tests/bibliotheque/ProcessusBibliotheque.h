#pragma once
#include <chrono>
#include <map>
#include <set>
#include <string>
#include <sys/types.h>
#include <utility>
#include <vector>

class TempDataRoot;

// Child plug-in processes (the korvane_enfant_bibliotheque program) on the
// data root of the test, and what the tests compare: the library as the
// next start lists it.
namespace ProcessusBibliotheque
{
// One line per preset: "bank\tsub-bank\tpreset", a factory bank marked "*".
using Liste = std::multiset<std::string>;
using Contenu = std::vector<std::pair<std::string, std::vector<std::string>>>;

// A running child: started with its arguments, then "pret" awaited.
class Enfant
{
public:
    explicit Enfant(const std::vector<std::string>& arguments);
    ~Enfant();
    Enfant(const Enfant&) = delete;
    Enfant& operator=(const Enfant&) = delete;

    // Reads the child's next line; false at its end.
    bool Ligne(std::string& ligne);
    bool AttendPret();
    // Lets it do its work.
    void Lance();
    // Its exit status, -1 when it did not end by itself.
    int Attend();
    void Tue();

private:
    pid_t pid_ = -1;
    int entree_ = -1;
    FILE* sortie_ = nullptr;
};

// A bank file of the named bank ("X FACTORY" for a factory bank).
std::string FichierBanque(const std::string& nom, const Contenu& contenu);
// A bank of `sousBanques` sub-banks of `presets` presets each.
Contenu ContenuRegulier(const std::string& lettre, int sousBanques, int presets);
// The lines a listing holds for that bank.
Liste LignesDe(const std::string& banque, const Contenu& contenu);

// Starts a plug-in on the root and lists its library.
Liste ListeAuDemarrage();
// Whether every line is there once, and only those.
std::string Difference(const Liste& attendue, const Liste& obtenue);
bool SansDoublon(const Liste& liste);

// A change run in a child and killed at a random moment, then a new start:
// the library must be as before the change, or as after it.
struct Changement
{
    std::string nom;
    std::vector<std::string> arguments; // of the child; "@" starts the root's path
};

// Builds the fixture library of the crash rounds under the root: sixteen
// user banks (Alpha, Beta of twelve sub-banks, Delta, Gamma, K10...) and the
// bank file big.kpt of a 40-sub-bank bank, slow enough to import that kills
// land inside it.
void PrepareFixture(const TempDataRoot& racine);
// Import, bank rename (every bank folder renumbered), sub-bank rename and
// bank delete, on the fixture.
std::vector<Changement> Changements();

// Two plug-ins starting at once on the fresh root of the test, each first
// placing the factory bank file in the autoload folder: the banks the next
// start lists, and how many presets the factory bank "Korvane2" holds.
struct Demarrages
{
    std::set<std::string> banques; // a factory bank marked "*"
    int presetsUsine = 0;
    int statutA = -1;
    int statutB = -1;
};
Demarrages DeuxPremiersDemarrages();

struct Bilan
{
    int tours = 0;
    int avant = 0;   // rounds that ended with the old state
    int apres = 0;   // with the new one
    long dureeUs = 0; // of the change run to its end
    int fautes = 0;  // with anything else
    std::string premiereFaute;
};
// Runs `tours` kill rounds of the change, each in a fresh root.
Bilan ToursDeCrash(const Changement& changement, int tours, unsigned graine);
} // namespace ProcessusBibliotheque
