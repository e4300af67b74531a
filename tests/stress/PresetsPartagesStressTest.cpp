// Two instances on one preset tree: one creates, renames and deletes banks
// and presets, so the tree re-finds the other's place from that thread,
// while the other selects, renders with program changes and bank selects,
// and reads its names. Then another process renumbers the banks, so that
// the instance's loads, on its loader thread, read the folders again and
// re-find every place from there while its host and audio threads select. Run under ThreadSanitizer (tools/stress.sh) and under
// AddressSanitizer with the suite. Bounded by work: each thread has its count
// of rounds, and all go on until every one has done its count.
#include <gtest/gtest.h>

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cmath>
#include <cstddef>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "KorvanerZelk.h"
#include "MessageMidi.h"
#include "PresetFolders.h"
#include "PresetTree.h"
#include "TempDataRoot.h"
#include "ToursCroises.h"

// Every stress test names its threads' sides and round counts alike: each keeps
// them in a namespace of its own.
namespace stresspresetspartages
{
namespace
{
// The threads, and the rounds each does at least: a change writes the
// library on disk, so changes are the fewest.
enum Cote : std::size_t
{
    kChangements,
    kSelections,
    kAudio
};
constexpr int kNbrChangements = 15;
constexpr int kNbrSelections = 150;
constexpr int kNbrRappels = 100;
constexpr int kBloc = 128;
// Real banks the changing thread keeps at least, so deletions always leave
// something to select.
constexpr int kBanquesMin = 2;

// One audio callback of kBloc frames into g and d; the samples that came out
// NaN or infinite are added to nonFinis.
void RendBloc(CKorvaner& instance, std::vector<float>& g, std::vector<float>& d, std::atomic<long>& nonFinis)
{
    float* sorties[2] = {g.data(), d.data()};
    instance.processReplacing(nullptr, sorties, kBloc);
    for (int i = 0; i < kBloc; ++i)
        if (!std::isfinite(g[size_t(i)]) || !std::isfinite(d[size_t(i)]))
            nonFinis.fetch_add(1, std::memory_order_relaxed);
}

struct Banc
{
    TempDataRoot racine; // before the instances: their tree binds to it
    CKorvaner a;
    CKorvaner b;
    ToursCroises tours{kNbrChangements, kNbrSelections, kNbrRappels};
    std::atomic<long> changements{0};
    std::atomic<long> selections{0};
    std::atomic<long> rappels{0};
    std::atomic<long> nonFinis{0};

    Banc()
    {
        a.NewFichier();
        a.NewInstrument();
        a.NewFichier();
        b.resume();
    }

    PresetTree& Arbre() { return *a.Arbre(); }

    // The first instance's editor thread: every change re-finds the second
    // instance's place from here.
    void Changements(unsigned graine)
    {
        std::mt19937 r(graine);
        int n = 0;
        while (tours.Encore(kChangements))
        {
            const long bank = long(a.GetIndiceFichier());
            const bool ecrivable = Arbre().IsBankWritable(int(bank));
            switch (r() % 6)
            {
            case 0: a.NewFichier(); break;
            case 1: a.NewInstrument(); break;
            case 2:
                if (ecrivable)
                    a.RenommeFichier(bank, "Bank" + std::to_string(++n));
                break;
            case 3:
                if (ecrivable)
                    a.RenommeInstrument(bank, long(a.GetIndiceBanque()), long(a.GetIndiceInstrument()),
                                        "Preset" + std::to_string(++n));
                break;
            case 4:
                if (Arbre().GetNbBank() > kBanquesMin)
                    a.SupprimeRepertoireFichier(long(r() % unsigned(Arbre().GetNbBank())));
                break;
            default:
                if (ecrivable && a.NbrInstruments() > 1)
                    a.SupprimeRepertoireInstrument(bank, long(a.GetIndiceBanque()), long(r() % 2));
                break;
            }
            changements.fetch_add(1, std::memory_order_relaxed);
        }
    }

    // The second instance's host thread: selections that load, and its names.
    void Selections(unsigned graine)
    {
        std::mt19937 r(graine);
        size_t longueurs = 0;
        while (tours.Encore(kSelections))
        {
            const long x = static_cast<long>(r() % 5) - 1;
            switch (r() % 4)
            {
            case 0: b.SetIndicePreset(x, x, x); break;
            case 1: b.SetIndiceFichier(x); break;
            case 2: b.SetIndiceInstrument(x); break;
            default: b.setParameter(696, static_cast<float>(r() % 4) / 4.0f); break;
            }
            char fichier[32], banque[32], instrument[32];
            b.GetNouveauxNoms(fichier, banque, instrument);
            longueurs += b.NomFichierCourant().size() + b.NomBanqueCourante().size() +
                         b.NomInstrumentCourant().size() + b.NomInstrumentArbre().size();
            selections.fetch_add(1, std::memory_order_relaxed);
        }
        EXPECT_GT(longueurs, 0u);
    }

    // The second instance's audio thread: notes, program changes and bank
    // selects, which read the counts the re-finds write.
    void Audio(unsigned graine)
    {
        std::mt19937 r(graine);
        std::vector<float> g(kBloc), d(kBloc);
        MessageMidi message(0x90, 48, 0);
        while (tours.Encore(kAudio))
        {
            const unsigned choix = r() % 4;
            message.Pose(choix == 0 ? 0x90 : choix == 1 ? 0xC0 : 0xB0,
                         static_cast<unsigned char>(choix == 0 ? 48 + r() % 24 : choix == 1 ? r() % 8 : r() % 2 ? 0 : 32),
                         static_cast<unsigned char>(r() % 4));
            b.processEvents(message.Liste());
            RendBloc(b, g, d, nonFinis);
            rappels.fetch_add(1, std::memory_order_relaxed);
        }
    }
};
} // namespace

TEST(PresetsPartagesStress, AnotherInstancesChangesMeetSelectionsAndAudio)
{
    Banc banc;
    std::vector<std::thread> fils;
    fils.emplace_back([&banc] { banc.Changements(1); });
    fils.emplace_back([&banc] { banc.Selections(2); });
    fils.emplace_back([&banc] { banc.Audio(3); });
    for (std::thread& f : fils)
        f.join();
    while (banc.b.ChargementEnCours())
        std::this_thread::yield();

    EXPECT_GT(banc.changements.load(), 0);
    EXPECT_GT(banc.selections.load(), 0);
    EXPECT_GT(banc.rappels.load(), 0);
    EXPECT_EQ(banc.nonFinis.load(), 0);
    // The counts the instance keeps are those of the list it stands in, and
    // its place is inside them.
    CKorvaner& b = banc.b;
    PresetTree& arbre = banc.Arbre();
    EXPECT_EQ(b.NbrFichiers(), arbre.GetNbrFichiers());
    ASSERT_LT(b.GetIndiceFichier(), b.NbrFichiers());
    EXPECT_EQ(b.NbrBanques(), arbre.GetNbrBanque(int(b.GetIndiceFichier())));
    EXPECT_EQ(b.NbrInstruments(), arbre.GetNbPresets(long(b.GetIndiceFichier()), long(b.GetIndiceBanque())));
    // A selection now names what it selected.
    b.SetIndicePreset(0, 0, 0);
    EXPECT_EQ(b.NomFichierCourant(), b.NomFichierArbre());
    EXPECT_EQ(b.NomInstrumentCourant(), b.NomInstrumentArbre());
}
namespace
{
constexpr int kNbrBanquesAutre = 3;
constexpr int kNbrPresetsAutre = 4;
constexpr int kPauseAutreMs = 2;

// Banks B0, B1... of one sub-bank of kNbrPresetsAutre presets.
bool RemplitAutre(const TempDataRoot& racine)
{
    const PresetFolders dossiers(racine);
    for (int b = 0; b < kNbrBanquesAutre; ++b)
    {
        dossiers.Bank(b, "B" + std::to_string(b));
        dossiers.SubBank(b, 0, "S");
        for (int p = 0; p < kNbrPresetsAutre; ++p)
            dossiers.Preset(b, 0, p, "p" + std::to_string(p), "TEMPS_SLOP_VCA1 0.5\n");
    }
    return true;
}

// Another process, forked before any thread of this one: it renames the
// last bank so that it sorts first, again and again, until its input is
// closed; it exits 0 when it renamed at least once.
pid_t LanceRenommeur(int& fin)
{
    int tube[2];
    if (::pipe(tube) != 0)
        return -1;
    const pid_t pid = ::fork();
    if (pid != 0)
    {
        ::close(tube[0]);
        fin = tube[1];
        return pid;
    }
    ::close(tube[1]);
    PresetTree arbre(PluginSpecific("Korvane2", "ZELK"));
    int renommes = 0;
    pollfd attente{tube[0], POLLIN, 0};
    for (int n = 0; ::poll(&attente, 1, kPauseAutreMs) == 0; ++n)
        if (arbre.EcritureNomFichier("A" + std::to_string(n), arbre.GetNbBank() - 1) == PresetTree::kOk)
            ++renommes;
    ::_exit(renommes > 0 ? 0 : 1);
}

struct BancAutreProcessus
{
    TempDataRoot racine;
    bool rempli = RemplitAutre(racine);
    int fin = -1;
    pid_t renommeur = LanceRenommeur(fin);
    CKorvaner b;
    ToursCroises tours{kNbrSelections, kNbrRappels};
    std::atomic<long> nonFinis{0};

    BancAutreProcessus() { b.resume(); }

    // The host thread: selections, each a load under the data root's lock.
    void Selections(unsigned graine)
    {
        std::mt19937 r(graine);
        while (tours.Encore(0))
            b.SetIndicePreset(long(r() % kNbrBanquesAutre), 0, long(r() % kNbrPresetsAutre));
    }

    // The audio thread: program changes and bank selects, loaded by the
    // loader thread, which rebuilds the tree when the renamer moved folders.
    void Audio(unsigned graine)
    {
        std::mt19937 r(graine);
        std::vector<float> g(kBloc), d(kBloc);
        MessageMidi message(0xC0, 0, 0);
        while (tours.Encore(1))
        {
            const bool programme = r() % 2 == 0;
            message.Pose(programme ? 0xC0 : 0xB0, static_cast<unsigned char>(programme ? r() % kNbrPresetsAutre : 0),
                         static_cast<unsigned char>(r() % kNbrBanquesAutre));
            b.processEvents(message.Liste());
            RendBloc(b, g, d, nonFinis);
        }
    }

    // Stops the renamer; true when it renamed.
    bool ArreteRenommeur()
    {
        ::close(fin);
        int statut = 0;
        return ::waitpid(renommeur, &statut, 0) == renommeur && WIFEXITED(statut) && WEXITSTATUS(statut) == 0;
    }
};
} // namespace

TEST(PresetsPartagesStress, AnotherProcessesRenamesMeetLoadsSelectionsAndAudio)
{
    BancAutreProcessus banc;
    ASSERT_GT(banc.renommeur, 0);
    std::vector<std::thread> fils;
    fils.emplace_back([&banc] { banc.Selections(4); });
    fils.emplace_back([&banc] { banc.Audio(5); });
    for (std::thread& f : fils)
        f.join();
    while (banc.b.ChargementEnCours())
        std::this_thread::yield();
    EXPECT_TRUE(banc.ArreteRenommeur());
    EXPECT_EQ(banc.nonFinis.load(), 0);

    // After the renamer's last change, a load shows and loads one place.
    CKorvaner& b = banc.b;
    b.SetIndicePreset(0, 0, 1);
    PresetTree& arbre = *b.Arbre();
    EXPECT_EQ(b.NbrFichiers(), arbre.GetNbrFichiers());
    EXPECT_EQ(b.NomFichierCourant(), b.NomFichierArbre());
    EXPECT_EQ(b.NomInstrumentCourant(), "p1");
}
}  // namespace stresspresetspartages
