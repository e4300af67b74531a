// An engine's reserves share one reservation of address space: each takes a
// whole-page range from it, gives its pages back when freed, and the space
// never grows past what was held at once, however often the engine is
// built and freed again.
#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "CModZelk.h"
#include "EspaceAdresses.h"
#include "LignesEffets.h"
#include "ReservePages.h"

namespace
{
const std::size_t kPage = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));

// Pages of [debut, debut + pages * kPage) the system holds.
std::size_t PagesResidentes(const void* debut, std::size_t pages)
{
    std::vector<unsigned char> v(pages);
    if (::mincore(const_cast<void*>(debut), pages * kPage, v.data()) != 0)
        return pages + 1;
    std::size_t n = 0;
    for (unsigned char c : v)
        n += c & 1;
    return n;
}

// Sizes that are not whole pages, so that ranges are seen to start on a
// page of their own.
const std::size_t kTailles[] = {3 * kPage + 8, 100, 17 * kPage, kPage};
} // namespace

// Reserves made while the space is current take their ranges from it, each
// on pages of its own, reading 0 and committed as asked; a reserve made
// outside maps its own, as a module used alone does.
TEST(EspaceAdresses, ReservesMadeInScopeShareTheSpaceOnPagesOfTheirOwn)
{
    EspaceAdresses espace(64 * kPage);
    std::vector<std::unique_ptr<ReservePages<unsigned char>>> reserves;
    {
        const EspaceAdresses::Courant courant(espace);
        for (std::size_t t : kTailles)
        {
            reserves.push_back(std::make_unique<ReservePages<unsigned char>>());
            ASSERT_TRUE(reserves.back()->ReserveEngagee(t, t));
        }
    }
    std::uintptr_t fin = 0;
    for (const auto& r : reserves)
    {
        const auto debut = reinterpret_cast<std::uintptr_t>(r->Donnees());
        EXPECT_TRUE(espace.Contient(r->Donnees()));
        EXPECT_EQ(debut % kPage, 0u);
        EXPECT_GE(debut, fin) << "ranges overlap";
        fin = debut + r->Taille();
        const std::size_t pages = (r->Taille() + kPage - 1) / kPage;
        EXPECT_EQ(PagesResidentes(r->Donnees(), pages), pages);
        EXPECT_EQ(r->Donnees()[r->Taille() - 1], 0);
    }
    EXPECT_EQ(espace.OctetsPris(), (4 + 1 + 17 + 1) * kPage);

    ReservePages<float> seule;
    ASSERT_TRUE(seule.Reserve(kPage));
    EXPECT_FALSE(espace.Contient(seule.Donnees()));
}

// A freed range leaves memory at once (or when the scope it was freed in
// closes), reads 0 when taken again, and is taken again before the space
// grows: two hundred rounds of freeing and reserving, in scope and out, in
// changing orders, hold the space to what one round holds.
TEST(EspaceAdresses, FreedRangesLeaveMemoryAndAreTakenAgain)
{
    EspaceAdresses espace(1024 * kPage);
    constexpr std::size_t kNbr = sizeof(kTailles) / sizeof(kTailles[0]);
    ReservePages<unsigned char> reserves[kNbr];
    auto reserveTout = [&](std::size_t tour) {
        const EspaceAdresses::Courant courant(espace);
        for (std::size_t i = 0; i < kNbr; ++i)
        {
            const std::size_t k = (i + tour) % kNbr;
            ASSERT_TRUE(reserves[k].Reserve(kTailles[k]));
            ASSERT_TRUE(espace.Contient(reserves[k].Donnees()));
            EXPECT_EQ(reserves[k].Donnees()[0], 0) << "round " << tour;
            reserves[k].Engage(kTailles[k]);
            reserves[k].Donnees()[0] = 1;
        }
    };
    reserveTout(0);
    const std::size_t pris = espace.OctetsPris();
    for (std::size_t tour = 1; tour < 200; ++tour)
    {
        const unsigned char* premiere = reserves[tour % kNbr].Donnees();
        if (tour % 2 == 0)
        {
            // One at a time, each given back as it goes.
            reserves[tour % kNbr].Libere();
            EXPECT_EQ(PagesResidentes(premiere, 1), 0u);
            for (auto& r : reserves)
                r.Libere();
        }
        else
        {
            // All in one scope, given back together at its end.
            {
                const EspaceAdresses::Courant courant(espace);
                for (auto& r : reserves)
                    r.Libere();
            }
            EXPECT_EQ(PagesResidentes(premiere, 1), 0u);
        }
        reserveTout(tour);
    }
    EXPECT_EQ(espace.OctetsPris(), pris);
}

// A space too small for a reserve leaves it to map its own.
TEST(EspaceAdresses, AReserveTheSpaceCannotHoldMapsItsOwn)
{
    EspaceAdresses espace(4 * kPage);
    const EspaceAdresses::Courant courant(espace);
    ReservePages<float> petite, grande;
    ASSERT_TRUE(petite.Reserve(kPage / sizeof(float)));
    ASSERT_TRUE(grande.ReserveEngagee(8 * kPage, 8 * kPage));
    EXPECT_TRUE(espace.Contient(petite.Donnees()));
    EXPECT_FALSE(espace.Contient(grande.Donnees()));
    EXPECT_EQ(grande.Donnees()[2 * kPage - 1], 0.0f);
}

// Resident pages of the mapping that holds `adresse` (the space is a
// mapping of its own: its flags keep the system from joining it to another).
std::size_t PagesResidentesDuMappage(const void* adresse)
{
    const auto a = reinterpret_cast<std::uintptr_t>(adresse);
    std::ifstream maps("/proc/self/maps");
    std::string ligne;
    while (std::getline(maps, ligne))
    {
        std::istringstream lu(ligne);
        std::uintptr_t debut = 0, fin = 0;
        char tiret = 0;
        lu >> std::hex >> debut >> tiret >> fin;
        if (a >= debut && a < fin)
            return PagesResidentes(reinterpret_cast<const void*>(debut), (fin - debut) / kPage);
    }
    return 0;
}

// A long session of program loads builds and frees the engine again and
// again: its reserves keep to the space it took the first time, commit the
// same pages each time, and what Fin freed leaves memory.
TEST(EspaceAdresses, AnEngineBuiltAndFreedAgainKeepsItsSpaceAndMemory)
{
    constexpr int kCycles = 40;
    auto m = std::make_unique<CModZelk>();
    ParamModZelk record;
    record.voiesEngagees = kNbrVoiesMax;
    ASSERT_EQ(m->Init(&record), 0);
    const std::size_t pris = m->Espace().OctetsPris();
    EXPECT_LT(pris, m->Espace().Octets()) << "reserves fell back to mappings of their own";
    // VCA 1's output, voice 0: a per-voice reserve, in the space.
    const void* dedans = m->echVca[0][0];
    ASSERT_TRUE(m->Espace().Contient(dedans));
    const std::size_t residentes = PagesResidentesDuMappage(dedans);
    EXPECT_GT(residentes * kPage, std::size_t{2} << 20) << "32 voices committed";
    for (int cycle = 0; cycle < kCycles; ++cycle)
    {
        m->Fin();
        EXPECT_EQ(PagesResidentesDuMappage(dedans), 0u) << "cycle " << cycle << ": freed memory still held";
        ASSERT_EQ(m->Init(&record), 0);
        EXPECT_EQ(m->Espace().OctetsPris(), pris) << "cycle " << cycle;
        EXPECT_EQ(m->echVca[0][0], dedans) << "cycle " << cycle;
        EXPECT_EQ(PagesResidentesDuMappage(dedans), residentes) << "cycle " << cycle;
    }
}

// The loader commits an effect's lines long after Init, on its own thread:
// they take their ranges from the engine's space all the same, so that they
// go with it in its one unmapping.
TEST(EspaceAdresses, LinesCommittedAfterInitTakeTheEnginesSpace)
{
    auto m = std::make_unique<CModZelk>();
    ParamModZelk record;
    record.lignesEngagees = 0;
    ASSERT_EQ(m->Init(&record), 0);
    const std::size_t sansLignes = m->Espace().OctetsPris();
    std::thread chargeur([&] { m->EngageLignes(lignes_effets::kToutes); });
    chargeur.join();
    EXPECT_GT(m->Espace().OctetsPris(), sansLignes) << "the lines mapped address space of their own";
    m->Fin();
}
