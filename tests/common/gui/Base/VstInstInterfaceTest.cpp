#include <gtest/gtest.h>

#include <memory>
#include <thread>

#include "KorvanerZelk.h"

// The shared services start with the first live instance and stop with the
// last, once each, also when instances are built and closed on two threads
// at the same time.
TEST(VstInstInterface, FirstAndLastInstanceStartAndStopTheSharedServicesOnce)
{
    ASSERT_EQ(VstInstInterface::NbrInstances(), 0);
    const int demarrages = VstInstInterface::NbrDemarragesServices();
    const int arrets = VstInstInterface::NbrArretsServices();

    std::unique_ptr<CKorvaner> a, b;
    std::thread ta([&a] { a = std::make_unique<CKorvaner>(); });
    std::thread tb([&b] { b = std::make_unique<CKorvaner>(); });
    ta.join();
    tb.join();
    EXPECT_EQ(VstInstInterface::NbrInstances(), 2);
    EXPECT_EQ(VstInstInterface::NbrDemarragesServices(), demarrages + 1);

    a.reset();
    EXPECT_EQ(VstInstInterface::NbrArretsServices(), arrets) << "one instance still lives";
    std::thread tc([&b] { b.reset(); });
    tc.join();
    EXPECT_EQ(VstInstInterface::NbrInstances(), 0);
    EXPECT_EQ(VstInstInterface::NbrArretsServices(), arrets + 1);

    // A new first instance starts them again.
    CKorvaner c;
    EXPECT_EQ(VstInstInterface::NbrDemarragesServices(), demarrages + 2);
}
