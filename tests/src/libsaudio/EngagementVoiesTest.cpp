#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <vector>

#include "EngagementVoies.h"
#include "ReservePages.h"

namespace
{
const std::size_t kPage = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));

// Whether the system holds each of the first `pages` pages from `debut`.
std::vector<bool> PagesResidentes(const void* debut, std::size_t pages)
{
    std::vector<unsigned char> v(pages);
    if (::mincore(const_cast<void*>(debut), pages * kPage, v.data()) != 0)
        return {};
    std::vector<bool> r;
    for (unsigned char c : v)
        r.push_back((c & 1) != 0);
    return r;
}

// A reserve of 32 voice slots, each `pagesParVoie` pages long.
struct Zone
{
    explicit Zone(std::size_t pagesParVoie) : pas(pagesParVoie * kPage)
    {
        EXPECT_TRUE(r.Reserve(kNbrVoiesMax * pas));
    }
    std::size_t pas;
    ReservePages<unsigned char> r;
};
} // namespace

// Only the slots of the engaged voices take memory, in every listed reserve,
// and each still reads 0; a count never goes down, and stops at 32.
TEST(EngagementVoies, CommitsExactlyTheSlotsOfTheEngagedVoices)
{
    Zone petite(1), grande(3);
    EngagementVoies e;
    e.Inscrit(petite.r.Donnees(), petite.pas);
    e.Inscrit(grande.r.Donnees(), grande.pas);
    EXPECT_EQ(e.Engagees(), 0);

    struct Cas
    {
        long demande;
        long engagees;
    };
    for (const Cas c : {Cas{3, 3}, Cas{8, 8}, Cas{5, 8}, Cas{40, kNbrVoiesMax}})
    {
        EXPECT_EQ(e.Engage(c.demande), c.engagees);
        EXPECT_EQ(e.Engagees(), c.engagees);
        for (const Zone* z : {&petite, &grande})
        {
            const std::size_t parVoie = z->pas / kPage;
            const std::vector<bool> pages = PagesResidentes(z->r.Donnees(), kNbrVoiesMax * parVoie);
            ASSERT_EQ(pages.size(), kNbrVoiesMax * parVoie);
            for (std::size_t p = 0; p < pages.size(); ++p)
                EXPECT_EQ(pages[p], p < static_cast<std::size_t>(c.engagees) * parVoie)
                    << "page " << p << " of a slot of " << parVoie << " pages, " << c.engagees << " voices";
        }
        EXPECT_EQ(grande.r.Donnees()[(c.engagees - 1) * grande.pas], 0);
    }

    e.Vide();
    EXPECT_EQ(e.Engagees(), 0);
}

// Slots smaller than a page: the pages a new slot shares with an engaged
// one are committed without their contents changing, and a reserve listed
// after voices were engaged gets those voices at once.
TEST(EngagementVoies, SlotsSharingPagesKeepTheirValues)
{
    constexpr std::size_t kPas = 100;
    ReservePages<unsigned char> r;
    ASSERT_TRUE(r.Reserve(kNbrVoiesMax * kPas));
    EngagementVoies e;
    e.Engage(2);
    e.Inscrit(r.Donnees(), kPas);
    EXPECT_TRUE(PagesResidentes(r.Donnees(), 1)[0]);
    r.Donnees()[2 * kPas - 1] = 7;  // last byte of voice 1
    e.Engage(kNbrVoiesMax);
    EXPECT_EQ(r.Donnees()[2 * kPas - 1], 7);
    EXPECT_EQ(r.Donnees()[2 * kPas], 0);
    for (bool resident : PagesResidentes(r.Donnees(), (kNbrVoiesMax * kPas + kPage - 1) / kPage))
        EXPECT_TRUE(resident);
}

// The audio thread's side: the highest count asked for waits until a count
// at least as high is engaged.
TEST(EngagementVoies, TheHighestRequestWaitsUntilEngaged)
{
    EngagementVoies e;
    e.Engage(3);
    EXPECT_EQ(e.EnAttente(), 0);
    EXPECT_TRUE(e.Demande(2));
    EXPECT_EQ(e.EnAttente(), 0);
    EXPECT_TRUE(e.Demande(12));
    EXPECT_FALSE(e.Demande(8)) << "nothing new to wake the owner for";
    EXPECT_FALSE(e.Demande(12));
    EXPECT_EQ(e.EnAttente(), 12);
    e.Engage(8);
    EXPECT_EQ(e.EnAttente(), 12);
    e.Engage(e.EnAttente());
    EXPECT_EQ(e.EnAttente(), 0);
    EXPECT_EQ(e.Engagees(), 12);
}
