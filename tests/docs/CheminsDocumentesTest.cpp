// The README and the pages of docs/ name only files that exist. What counts
// as a named path: every word of a code span (`...`, over lines too) or of a
// fenced code block that either starts with a top-level entry of the
// repository other than build/ (`tools/render.sh`, `src/`, `README.md`),
// checked from the repository's root, or is a bare C++ source or header name
// (`CFiltrage.cpp`), which must exist somewhere in the tree. `<word>` stands
// for any part of a name and `*` is a wildcard, so `src/KorvanerZelk<Group>.cpp`
// must match at least one file. Paths under the data root (`save/`), the home
// folder (`~/.vst`), the system (`/usr/...`) and build outputs are not checked.
#include <gtest/gtest.h>

#include <fnmatch.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace
{
// Folders whose content is not the repository's own.
const std::set<std::string> kHorsDepot = {"build", ".git"};
const char* const kFence = "```";

std::string LitTexte(const fs::path& chemin)
{
    std::ifstream f(chemin);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// The words of every code span and fenced block of a Markdown text.
std::vector<std::string> MotsDeCode(const std::string& texte)
{
    std::string code;
    std::string prose;
    std::istringstream lignes(texte);
    bool dansBloc = false;
    for (std::string ligne; std::getline(lignes, ligne);)
    {
        if (ligne.find(kFence) != std::string::npos && ligne.find_first_not_of(" ") == ligne.find(kFence))
            dansBloc = !dansBloc;
        else
            (dansBloc ? code : prose) += ligne + "\n";
    }
    // Spans close at the next backtick, on the same line or a later one.
    for (size_t debut = prose.find('`'); debut != std::string::npos;)
    {
        const size_t fin = prose.find('`', debut + 1);
        if (fin == std::string::npos)
            break;
        code += prose.substr(debut + 1, fin - debut - 1) + "\n";
        debut = prose.find('`', fin + 1);
    }
    std::vector<std::string> mots;
    std::istringstream flux(code);
    for (std::string mot; flux >> mot;)
        mots.push_back(mot);
    return mots;
}

// A pattern from a named path: `<word>` becomes `*`.
std::string Motif(const std::string& mot)
{
    return std::regex_replace(mot, std::regex("<[^<>/]*>"), "*");
}

bool Existe(const fs::path& racine, const std::string& motif)
{
    std::vector<fs::path> trouves = {racine};
    std::istringstream parties(motif);
    for (std::string partie; std::getline(parties, partie, '/');)
    {
        if (partie.empty())
            continue;
        std::vector<fs::path> suivants;
        for (const fs::path& p : trouves)
        {
            std::error_code e;
            if (!fs::is_directory(p, e))
                continue;
            for (const auto& entree : fs::directory_iterator(p, e))
                if (fnmatch(partie.c_str(), entree.path().filename().c_str(), FNM_PERIOD) == 0)
                    suivants.push_back(entree.path());
        }
        trouves = std::move(suivants);
    }
    return !trouves.empty();
}

bool EstSourceCpp(const std::string& mot)
{
    return std::regex_match(mot, std::regex("[A-Za-z_<>*][A-Za-z0-9_<>*]*\\.(cpp|h)"));
}

// The names of every file of the tree, outside build outputs.
std::vector<std::string> NomsDuDepot(const fs::path& racine)
{
    std::vector<std::string> noms;
    for (auto it = fs::recursive_directory_iterator(racine); it != fs::recursive_directory_iterator(); ++it)
    {
        const std::string nom = it->path().filename().string();
        if (it.depth() == 0 && kHorsDepot.count(nom) != 0)
            it.disable_recursion_pending();
        else if (it->is_regular_file())
            noms.push_back(nom);
    }
    return noms;
}

// The words of `texte` that name a file of the repository at `racine` and
// match none.
std::set<std::string> CheminsManquants(const fs::path& racine, const std::string& texte)
{
    std::set<std::string> premiers;
    for (const auto& entree : fs::directory_iterator(racine))
        if (kHorsDepot.count(entree.path().filename().string()) == 0)
            premiers.insert(entree.path().filename().string());
    std::vector<std::string> noms;
    std::set<std::string> manquants;
    for (const std::string& mot : MotsDeCode(texte))
    {
        const std::string motif = Motif(mot);
        if (premiers.count(mot.substr(0, mot.find('/'))) != 0)
        {
            if (!Existe(racine, motif))
                manquants.insert(mot);
        }
        else if (EstSourceCpp(mot))
        {
            if (noms.empty())
                noms = NomsDuDepot(racine);
            bool trouve = false;
            for (const std::string& n : noms)
                trouve = trouve || fnmatch(motif.c_str(), n.c_str(), 0) == 0;
            if (!trouve)
                manquants.insert(mot);
        }
    }
    return manquants;
}

void Ecrit(const fs::path& chemin)
{
    fs::create_directories(chemin.parent_path());
    std::ofstream(chemin) << "x";
}
} // namespace

TEST(CheminsDocumentes, OnlyRepositoryPathsAreCheckedAndEachMustMatchAFile)
{
    const fs::path racine = fs::path(::testing::TempDir()) / "chemins-documentes";
    fs::remove_all(racine);
    for (const char* f : {"tools/a.sh", "src/ui/Un.cpp", "README.md", "build/rel/Korvane2.so"})
        Ecrit(racine / f);
    fs::create_directories(racine / "build/x");
    const std::string texte = "Run `bash tools/a.sh [out.wav]`, then `bash tools/b.sh`; see `README.md`,\n"
                              "`src/ui/<Groupe>.cpp`, `Un.cpp`, `Deux.h`, `src/<X>.h` and a span over\n"
                              "lines, `bash\ntools/c.sh`. Data: `save/`, `~/.vst/Korvane2.so`, `/usr/lib/x`,\n"
                              "`build/rel/Autre.so`.\n\n"
                              "```\n"
                              "cmake --install build/rel --prefix ~/.vst\n"
                              "bash tools/d.sh\n"
                              "```\n"
                              "`tools/a.sh` after the block.\n";
    EXPECT_EQ(CheminsManquants(racine, texte),
              (std::set<std::string>{"tools/b.sh", "Deux.h", "src/<X>.h", "tools/c.sh", "tools/d.sh"}));
    fs::remove_all(racine);
}

TEST(CheminsDocumentes, EveryFileTheReadmeAndDocsNameExists)
{
    const fs::path racine = KORVANE_SOURCE_DIR;
    std::vector<fs::path> pages = {racine / "README.md"};
    for (const auto& entree : fs::directory_iterator(racine / "docs"))
        if (entree.path().extension() == ".md")
            pages.push_back(entree.path());
    ASSERT_GE(pages.size(), 2u);
    for (const fs::path& page : pages)
        EXPECT_EQ(CheminsManquants(racine, LitTexte(page)), std::set<std::string>{}) << page;
}
