// The options of the sanitized test processes, stated here rather than left to
// the runtime's defaults: a block released by the wrong operator and a block
// never released both fail the test that caused them. ASAN_OPTIONS in the
// environment still overrides these for a one-off investigation.
extern "C" const char* __asan_default_options()
{
    return "alloc_dealloc_mismatch=1:detect_leaks=1";
}

// The leak checker does not read threads' thread-local storage: with this C
// library the runtime misreads the table of a loaded library's dynamic
// thread-local blocks, takes a garbage range for one and dies scanning it
// ("Tracer caught signal 11") in the processes that load the plug-in. Not
// reading that storage can only report more, never hide a leak; what it then
// reports wrongly is suppressed below, each with its reason.
extern "C" const char* __lsan_default_options()
{
    return "use_tls=0";
}

extern "C" const char* __lsan_default_suppressions()
{
    // The dynamic loader's list of a loaded library's dependencies, which it
    // keeps until the library is unloaded; hosts never unload the plug-in.
    return "leak:_dl_map_object_deps\n";
}
