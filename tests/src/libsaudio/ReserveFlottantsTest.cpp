#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <vector>

#include "ReserveFlottants.h"

namespace
{
// Pages of the reserve the system holds in memory, one flag each.
std::vector<bool> PagesResidentes(const ReserveFlottants& r)
{
    const long page = ::sysconf(_SC_PAGESIZE);
    const std::size_t octets = r.Taille() * sizeof(float);
    std::vector<unsigned char> v((octets + page - 1) / page);
    if (::mincore(r.Donnees(), octets, v.data()) != 0)
        return {};
    std::vector<bool> residentes;
    for (unsigned char c : v)
        residentes.push_back((c & 1) != 0);
    return residentes;
}
}  // namespace

TEST(ReserveFlottantsTest, OnlyThePreparedPartTakesMemoryAndEverythingReadsZero)
{
    const std::size_t parPage = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE)) / sizeof(float);
    // Prepare writes the zeros itself; Engage asks the system first.
    for (const bool engage : {false, true})
    {
        ReserveFlottants r;
        ASSERT_TRUE(r.Reserve(64 * parPage));
        for (bool resident : PagesResidentes(r))
            EXPECT_FALSE(resident);

        r.Donnees()[3] = 1.0f;
        const std::size_t n = 5 * parPage + 1;  // five pages and one float of the sixth
        if (engage)
            r.Engage(n);
        else
            r.Prepare(n);
        const std::vector<bool> pages = PagesResidentes(r);
        ASSERT_EQ(pages.size(), 64u);
        for (std::size_t p = 0; p < pages.size(); ++p)
            EXPECT_EQ(pages[p], p < 6) << "page " << p << (engage ? " engaged" : " prepared");
        EXPECT_EQ(r.Donnees()[3], 0.0f);
        EXPECT_EQ(r.Donnees()[63 * parPage], 0.0f);

        r.Prepare(1000 * parPage);  // held to the reserve
        r.Engage(1000 * parPage);
        ASSERT_TRUE(r.Reserve(parPage));
        EXPECT_EQ(r.Taille(), parPage);
        r.Libere();
        EXPECT_FALSE(r);
        r.Prepare(10);  // nothing held: nothing done
        r.Engage(10);
    }
}

// A reserve committed as it is made holds exactly the asked pages, for any
// plain type, and every value of it reads 0 without having been written.
template <typename T>
void VerifieReserveEngagee()
{
    const std::size_t parPage = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE)) / sizeof(T);
    ReservePages<T> r;
    ASSERT_TRUE(r.ReserveEngagee(64 * parPage, 5 * parPage + 1));
    const long page = ::sysconf(_SC_PAGESIZE);
    std::vector<unsigned char> v(64);
    ASSERT_EQ(::mincore(r.Donnees(), 64 * static_cast<std::size_t>(page), v.data()), 0);
    for (std::size_t p = 0; p < v.size(); ++p)
        EXPECT_EQ((v[p] & 1) != 0, p < 6) << "page " << p;
    for (std::size_t i = 0; i < r.Taille(); i += parPage / 2)
        EXPECT_EQ(r.Donnees()[i], T{}) << "value " << i;
    EXPECT_TRUE(r.ReserveEngagee(0, 0));
    EXPECT_FALSE(r);
}

TEST(ReserveFlottantsTest, AReserveCommittedAsItIsMadeHoldsTheAskedPagesReadingZero)
{
    VerifieReserveEngagee<float>();
    VerifieReserveEngagee<int64_t>();
}
