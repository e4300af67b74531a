// The options of the sanitized test processes, stated here rather than left to
// the runtime's defaults: a block released by the wrong operator and a block
// never released both fail the test that caused them. ASAN_OPTIONS in the
// environment still overrides these for a one-off investigation.
extern "C" const char* __asan_default_options()
{
    return "alloc_dealloc_mismatch=1:detect_leaks=1";
}
