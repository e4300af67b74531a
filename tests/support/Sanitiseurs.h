#pragma once
// Which sanitizer this build runs under, as one name for both compilers: GCC
// says so with __SANITIZE_ADDRESS__ and __SANITIZE_THREAD__, clang (before
// version 16) only through __has_feature.
#if defined(__SANITIZE_ADDRESS__)
#define KORVANE_SOUS_ASAN 1
#endif
#if defined(__SANITIZE_THREAD__)
#define KORVANE_SOUS_TSAN 1
#endif
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KORVANE_SOUS_ASAN 1
#endif
#if __has_feature(thread_sanitizer)
#define KORVANE_SOUS_TSAN 1
#endif
#endif
