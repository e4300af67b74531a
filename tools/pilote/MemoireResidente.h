#pragma once
// What the process holds in memory, for the tests and benchmarks that
// measure what an engine or an instance costs.
#include <unistd.h>

#include <cstdio>

// Resident bytes of the process, from /proc/self/statm; 0 when unreadable.
inline double MemoireResidente()
{
    long taille = 0, resident = 0;
    std::FILE* f = std::fopen("/proc/self/statm", "r");
    if (f == nullptr)
        return 0.0;
    if (std::fscanf(f, "%ld %ld", &taille, &resident) != 2)
        resident = 0;
    std::fclose(f);
    return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE));
}
