/*
 * Checks that CSingleton's counted references share one object and free it when the last reference
 * goes. Also checks that an object asking for its own singleton while being built gets nothing.
 */
#include <gtest/gtest.h>

#include "CSingleton.h"

using Tobrisk::CSingleton;
using Tobrisk::SingletonEnd;

namespace
{
struct Compte
{
    static inline int vivants = 0;
    Compte() { ++vivants; }
    ~Compte() { --vivants; }
};

// Asks for itself while it is being made.
struct Curieux
{
    static inline bool vuNul = false;
    Curieux() { vuNul = CSingleton<Curieux>::getInstance() == nullptr && !CSingleton<Curieux>::acquire(); }
};
} // namespace

TEST(CSingleton, CountedReferencesKeepTheObjectUntilTheLastGoes)
{
    using Partage = CSingleton<Compte, SingletonEnd::Never>;
    {
        auto a = Partage::acquire();
        auto b = Partage::acquire();
        // Both references point at one object, and only one Compte exists.
        EXPECT_EQ(a.get(), b.get());
        EXPECT_EQ(Compte::vivants, 1);
        a.reset();
        EXPECT_TRUE(Partage::Exists());
        auto c = std::move(b); // the count moves with the reference
        EXPECT_FALSE(b);
        EXPECT_EQ(Compte::vivants, 1);
    }
    EXPECT_FALSE(Partage::Exists());
    EXPECT_EQ(Compte::vivants, 0);
    // A fresh object after the last release.
    EXPECT_TRUE(Partage::acquire());
    // The acquired reference is a temporary released at the end of its statement, so the new
    // object is already gone again.
    EXPECT_EQ(Compte::vivants, 0);
}

TEST(CSingleton, AnObjectAskingForItselfWhileMadeGetsNull)
{
    // getInstance builds the object; during construction the object's own request found nothing,
    // and acquire failed.
    EXPECT_NE(CSingleton<Curieux>::getInstance(), nullptr);
    EXPECT_TRUE(Curieux::vuNul);
    CSingleton<Curieux>::Destroy();
    EXPECT_FALSE(CSingleton<Curieux>::Exists());
}
