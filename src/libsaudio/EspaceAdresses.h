#pragma once
#include <cstddef>
#include <vector>

// One reservation of address space from which the page reserves of an
// engine take their ranges. Each mapping a process makes costs, when it
// goes, a flush of the address translations of every processor running the
// process's threads; an engine holds about a hundred reserves, and on a
// virtual machine those flushes made a large part of the cost of making and
// closing an instance. Taken from one space, the reserves cost one mapping
// when the engine starts and one unmapping when it goes.
//
// The space is mapped at the first range taken, without charging memory
// (nothing is committed until written). A range starts on a page and covers
// whole pages, as a mapping of its own did, so that a commit of part of it
// never reaches a neighbour's pages.
//
// A freed range gives its pages back to the system at once (they are no
// longer resident, and read 0 when taken again) and returns to a list of
// free ranges, joined with its free neighbours; a range is taken from the
// smallest free range that holds it, else from the top. An engine built and
// freed again and again thus reuses the same ranges and never takes more
// address space than it held at once. While a Courant is open the freed
// ranges are given back together when it closes: an engine's Fin frees all
// its reserves, one after the other, in one run of address space.
//
// Not shared between threads: the thread that builds, frees or destroys the
// engine uses it, as it uses the engine's modules. Never on the audio thread.
// Only the engine's own reserves may be made while its space is current:
// memory that outlives the engine (tables shared by the process) must not
// come from a space the engine unmaps when it goes.
class EspaceAdresses
{
public:
    explicit EspaceAdresses(std::size_t octets) : octets_(octets) {}
    ~EspaceAdresses();
    EspaceAdresses(const EspaceAdresses&) = delete;
    EspaceAdresses& operator=(const EspaceAdresses&) = delete;

    // A range of at least `octets`, page-aligned, reading 0 and committing
    // nothing; nullptr when the space is full, cannot be mapped or was
    // abandoned (the caller then maps its own).
    void* Prend(std::size_t octets);
    // Frees a range Prend gave (same size asked).
    void Libere(void* adresse, std::size_t octets);
    // The owner is going: ranges freed from now on are left as they are,
    // and the destructor unmaps them all with the space.
    void Abandonne() { abandonne_ = true; }

    // Bytes of the space handed out at its highest, free ranges below the
    // top included; what the engine's reserves cost in address space.
    std::size_t OctetsPris() const;
    std::size_t Octets() const { return octets_; }
    // Whether `adresse` lies in the space (a reserve took its range here).
    bool Contient(const void* adresse) const
    {
        const auto* p = static_cast<const unsigned char*>(adresse);
        return base_ != nullptr && p >= base_ && p < base_ + octets_;
    }

    // The space this thread's new reserves take their ranges from, nullptr
    // when none: a module built alone maps its own.
    static EspaceAdresses* DuFil();

    // While one lives, the reserves this thread makes take their ranges
    // from `espace`, and the ranges freed from it are given back when the
    // last Courant on it closes. Opened around an engine's Init and Fin;
    // the reserves keep their space for their whole life, wherever freed.
    class Courant
    {
    public:
        explicit Courant(EspaceAdresses& espace);
        ~Courant();
        Courant(const Courant&) = delete;
        Courant& operator=(const Courant&) = delete;

    private:
        EspaceAdresses& espace_;
        EspaceAdresses* precedent_;
    };

private:
    // A run of pages, counted from the start of the space.
    struct Plage
    {
        std::size_t debut = 0;
        std::size_t pages = 0;
    };

    bool Projette();
    std::size_t PagesPour(std::size_t octets) const;
    void* Adresse(std::size_t page) const;
    void Restitue(const Plage& p);
    void RestitueDifferees();
    void AjouteLibre(Plage p);

    std::size_t octets_;
    unsigned char* base_ = nullptr;
    std::size_t pagesTotal_ = 0;
    std::size_t sommet_ = 0;          // pages above it were never handed out
    std::size_t sommetMax_ = 0;       // highest sommet_ reached
    std::vector<Plage> libres_;       // by address, none touching another nor the top
    std::vector<Plage> differees_;    // freed while a Courant is open
    int courants_ = 0;                // Courant objects open on this space
    bool abandonne_ = false;
    bool echec_ = false;              // the mapping was refused: never asked again
};
