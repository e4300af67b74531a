// The sanitized suite must see what the allocation counter once hid: a block
// freed by the wrong operator, and a leak. Each case runs in a child process
// that the sanitizer is expected to stop. Only the sanitized build has them.
#include <gtest/gtest.h>

#include "Sanitiseurs.h"

#if defined(KORVANE_SOUS_ASAN)
#include <sanitizer/lsan_interface.h>

namespace
{
// Kept out of the optimiser's sight, so the faulty pairs stay in the binary.
int* volatile sBloc = nullptr;

void LibereAvecLeMauvaisOperateur()
{
    sBloc = new int[4];
    delete sBloc;
}

// Many blocks, so that a copy of the last pointer left on the stack cannot
// keep them all reachable.
void Fuit()
{
    for (int i = 0; i < 64; ++i)
        sBloc = new int[4];
    sBloc = nullptr;
    __lsan_do_leak_check();
}
}  // namespace

TEST(SanitizerOptions, MismatchedDeleteIsReported)
{
    EXPECT_DEATH(LibereAvecLeMauvaisOperateur(), "alloc-dealloc-mismatch");
}

TEST(SanitizerOptions, LeakIsReported)
{
    EXPECT_DEATH(Fuit(), "detected memory leaks");
}
#endif
