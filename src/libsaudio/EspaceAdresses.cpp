#include "EspaceAdresses.h"

#include <sys/mman.h>

#include <algorithm>

#include "TaillePage.h"

namespace
{
// Each thread builds one engine at a time, and hosts build instances on
// several threads at once: the space in use is the thread's own.
thread_local EspaceAdresses* tCourant = nullptr;
} // namespace

EspaceAdresses::~EspaceAdresses()
{
    if (base_ != nullptr)
        ::munmap(base_, pagesTotal_ * TaillePage());
}

EspaceAdresses* EspaceAdresses::DuFil()
{
    return tCourant;
}

std::size_t EspaceAdresses::OctetsPris() const
{
    return sommetMax_ * TaillePage();
}

std::size_t EspaceAdresses::PagesPour(std::size_t octets) const
{
    return (octets + TaillePage() - 1) / TaillePage();
}

void* EspaceAdresses::Adresse(std::size_t page) const
{
    return base_ + page * TaillePage();
}

bool EspaceAdresses::Projette()
{
    if (base_ != nullptr)
        return true;
    if (echec_)
        return false;
    pagesTotal_ = PagesPour(octets_);
    // Address space only: no memory is charged for it, and pages come when
    // a reserve commits or writes them.
    void* p = ::mmap(nullptr, pagesTotal_ * TaillePage(), PROT_READ | PROT_WRITE,
                     MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (p == MAP_FAILED)
    {
        echec_ = true;
        return false;
    }
    base_ = static_cast<unsigned char*>(p);
    // With huge pages always on, one commit of a few pages inside the large
    // space would bring in a whole huge page around them: a commit must
    // bring exactly the pages asked. Refused where there are none.
    ::madvise(base_, pagesTotal_ * TaillePage(), MADV_NOHUGEPAGE);
    return true;
}

void* EspaceAdresses::Prend(std::size_t octets)
{
    if (abandonne_ || octets == 0 || !Projette())
        return nullptr;
    const std::size_t pages = PagesPour(octets);
    auto meilleure = libres_.end();
    for (auto it = libres_.begin(); it != libres_.end(); ++it)
    {
        if (it->pages >= pages && (meilleure == libres_.end() || it->pages < meilleure->pages))
            meilleure = it;
    }
    if (meilleure != libres_.end())
    {
        const std::size_t debut = meilleure->debut;
        meilleure->debut += pages;
        meilleure->pages -= pages;
        if (meilleure->pages == 0)
            libres_.erase(meilleure);
        return Adresse(debut);
    }
    if (pages > pagesTotal_ - sommet_)
        return nullptr;
    const std::size_t debut = sommet_;
    sommet_ += pages;
    sommetMax_ = std::max(sommetMax_, sommet_);
    return Adresse(debut);
}

void EspaceAdresses::Libere(void* adresse, std::size_t octets)
{
    if (abandonne_ || base_ == nullptr || adresse == nullptr)
        return;
    const auto decalage = static_cast<std::size_t>(static_cast<unsigned char*>(adresse) - base_);
    const Plage p{decalage / TaillePage(), PagesPour(octets)};
    if (courants_ > 0)
        differees_.push_back(p);
    else
        Restitue(p);
}

// The pages go back to the system and read 0 when next written or read.
// Should the system refuse, the range keeps what it holds and is never
// handed out again: a reserve must start at 0.
void EspaceAdresses::Restitue(const Plage& p)
{
    if (::madvise(Adresse(p.debut), p.pages * TaillePage(), MADV_DONTNEED) == 0)
        AjouteLibre(p);
}

// Neighbouring ranges in one request: an engine's Fin gives back all its
// reserves in a call or two.
void EspaceAdresses::RestitueDifferees()
{
    if (abandonne_)
        differees_.clear();
    std::sort(differees_.begin(), differees_.end(), [](const Plage& a, const Plage& b) { return a.debut < b.debut; });
    std::size_t i = 0;
    while (i < differees_.size())
    {
        Plage suite = differees_[i];
        for (++i; i < differees_.size() && differees_[i].debut == suite.debut + suite.pages; ++i)
            suite.pages += differees_[i].pages;
        Restitue(suite);
    }
    differees_.clear();
}

void EspaceAdresses::AjouteLibre(Plage p)
{
    auto suivante = std::lower_bound(libres_.begin(), libres_.end(), p.debut,
                                     [](const Plage& l, std::size_t debut) { return l.debut < debut; });
    if (suivante != libres_.end() && p.debut + p.pages == suivante->debut)
    {
        p.pages += suivante->pages;
        suivante = libres_.erase(suivante);
    }
    if (suivante != libres_.begin())
    {
        Plage& precedente = *(suivante - 1);
        if (precedente.debut + precedente.pages == p.debut)
        {
            p.debut = precedente.debut;
            p.pages += precedente.pages;
            suivante = libres_.erase(suivante - 1);
        }
    }
    // A free range that reaches the top lowers it instead.
    if (p.debut + p.pages == sommet_)
        sommet_ = p.debut;
    else
        libres_.insert(suivante, p);
}

EspaceAdresses::Courant::Courant(EspaceAdresses& espace) : espace_(espace), precedent_(tCourant)
{
    tCourant = &espace_;
    ++espace_.courants_;
}

EspaceAdresses::Courant::~Courant()
{
    tCourant = precedent_;
    if (--espace_.courants_ == 0)
        espace_.RestitueDifferees();
}
