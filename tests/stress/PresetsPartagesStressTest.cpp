// Two instances on one preset tree: one creates, renames and deletes banks
// and presets, so the tree re-finds the other's place from that thread,
// while the other selects, renders with program changes and bank selects,
// and reads its names. Run under ThreadSanitizer (tools/stress.sh) and under
// AddressSanitizer with the suite. Bounded by work: each thread has its count
// of rounds, and all go on until every one has done its count.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstddef>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "KorvanerZelk.h"
#include "MessageMidi.h"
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
            float* sorties[2] = {g.data(), d.data()};
            b.processReplacing(nullptr, sorties, kBloc);
            for (int i = 0; i < kBloc; ++i)
                if (!std::isfinite(g[size_t(i)]) || !std::isfinite(d[size_t(i)]))
                    nonFinis.fetch_add(1, std::memory_order_relaxed);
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
}  // namespace stresspresetspartages
