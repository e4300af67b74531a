#pragma once
#include <csignal>
#include <sys/resource.h>

// A full disk for this process's writes while the object lives: no file may
// grow past `octets` (RLIMIT_FSIZE). A write that would ends as on a full
// disk, with a short count and then an error, rather than killing the
// process with SIGXFSZ. Lifting it is the room coming back.
class LimiteFichier
{
public:
    explicit LimiteFichier(rlim_t octets)
    {
        ::getrlimit(RLIMIT_FSIZE, &avant_);
        signal_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limite = avant_;
        limite.rlim_cur = octets;
        ::setrlimit(RLIMIT_FSIZE, &limite);
    }
    ~LimiteFichier() { Leve(); }
    LimiteFichier(const LimiteFichier&) = delete;
    LimiteFichier& operator=(const LimiteFichier&) = delete;

    void Leve()
    {
        if (leve_)
            return;
        leve_ = true;
        ::setrlimit(RLIMIT_FSIZE, &avant_);
        std::signal(SIGXFSZ, signal_);
    }

private:
    rlimit avant_{};
    void (*signal_)(int) = SIG_DFL;
    bool leve_ = false;
};
