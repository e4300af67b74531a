#pragma once
#include <unistd.h>

#include <cstddef>

// The system's page size, asked once: commits and reservations are counted
// in whole pages.
inline std::size_t TaillePage()
{
    static const auto sTaille = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    return sTaille;
}
