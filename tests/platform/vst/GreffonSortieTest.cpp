// A host process may quit with instances still open (a host that is ended,
// or never closes what it opened): the process ends as cleanly as one that
// closed them all, with one plug-in or both in it.
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>

#include <string>
#include <vector>

extern char** environ;

namespace greffonsortie
{
namespace
{
struct Fin
{
    bool sortie = false; // returned or called exit, rather than killed
    int statut = -1;     // its exit status, or the signal that killed it
};

// Runs the host helper with these arguments and waits for its end.
Fin Lance(std::vector<std::string> arguments)
{
    arguments.insert(arguments.begin(), KORVANE_HOTE_SORTANT);
    std::vector<char*> argv;
    for (std::string& a : arguments)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    // Instances left open are what a quitting host leaves: a sanitized
    // build's leak check at the end has nothing to say about them.
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e)
        env.emplace_back(*e);
    env.emplace_back("ASAN_OPTIONS=detect_leaks=0");
    std::vector<char*> envp;
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    pid_t pid = 0;
    if (::posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), envp.data()) != 0)
        return {};
    int etat = 0;
    if (::waitpid(pid, &etat, 0) != pid)
        return {};
    if (WIFEXITED(etat))
        return {true, WEXITSTATUS(etat)};
    return {false, WIFSIGNALED(etat) ? WTERMSIG(etat) : -1};
}

std::string Instances(const char* greffon, int nombre)
{
    return std::string(greffon) + ":" + std::to_string(nombre);
}
} // namespace

TEST(GreffonSortie, AHostThatQuitsWithInstancesOpenOrClosedEndsWithStatusZero)
{
    struct Cas
    {
        const char* nom;
        std::vector<std::string> arguments;
    };
    const Cas cas[] = {
        {"one instance left open", {Instances(KORVANE2_SO, 1)}},
        {"two instances left open", {Instances(KORVANE2_SO, 2)}},
        {"both plug-ins left open", {Instances(KORVANE2_SO, 1), Instances(KORVANE2_EFX_SO, 1)}},
        {"two instances closed", {"--ferme", Instances(KORVANE2_SO, 2)}},
        {"both plug-ins closed", {"--ferme", Instances(KORVANE2_SO, 1), Instances(KORVANE2_EFX_SO, 2)}},
    };
    for (const Cas& c : cas)
    {
        const Fin fin = Lance(c.arguments);
        EXPECT_TRUE(fin.sortie) << c.nom << ": killed by signal " << fin.statut;
        EXPECT_EQ(fin.statut, 0) << c.nom;
    }
}

} // namespace greffonsortie
