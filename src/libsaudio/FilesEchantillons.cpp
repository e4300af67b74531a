/*
 * Implements the engine's host-facing queues. Host input is appended to two rings, which the block
 * renderer reads with LitBlocEntree and then moves past with AvanceLecture. Output is rendered one
 * block at a time by the header's template into a two-block queue and drained by Delivre. Init
 * must precede everything else, as it sizes every buffer from the block length.
 */
#include "FilesEchantillons.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
// A host sample as the patch takes it: a NaN or an infinity from a broken
// host or plug-in upstream would settle in every filter it reaches, so it
// reads as silence; other samples pass unchanged.
float EchantillonAdmis(float x) { return std::isfinite(x) ? x : 0.0f; }
}  // namespace

void FilesEchantillons::Init(long nbrEchSynthese, long nbrSorties)
{
    bloc_ = nbrEchSynthese;
    nbrSorties_ = nbrSorties;
    sortieGauche_.reset(new float[2 * bloc_]());
    sortieDroite_.reset(new float[2 * bloc_]());
    entreeGauche_.reset(new float[kCapaciteEntree]());
    entreeDroite_.reset(new float[kCapaciteEntree]());
    remplissage_ = 0;
    lecture_ = 0;
    // The external input reaches the patch two blocks late.
    ecriture_ = 2 * bloc_;
    entreeActive_ = false;
}

void FilesEchantillons::Fin()
{
    sortieGauche_.reset();
    sortieDroite_.reset();
    entreeGauche_.reset();
    entreeDroite_.reset();
}

void FilesEchantillons::EntreeEchantillons(const float* gauche, const float* droite, long n)
{
    entreeActive_ = true;
    if (n <= 0)
        return;
    // AvanceLecture advances even when no block was read, so the read position can pass the write
    // position.
    if (lecture_ > ecriture_)  // the renderer read past what arrived: start afresh
        lecture_ = ecriture_ = 0;
    // Compaction: with capacity 8192 and n = 512, a write position of 7700 moves the samples not
    // yet read down to the ring's start.
    if (ecriture_ >= kCapaciteEntree - n)
    {
        const long attente = ecriture_ - lecture_;
        std::memmove(entreeGauche_.get(), entreeGauche_.get() + lecture_, attente * sizeof(float));
        std::memmove(entreeDroite_.get(), entreeDroite_.get() + lecture_, attente * sizeof(float));
        ecriture_ = attente;
        lecture_ = 0;
    }
    // Samples beyond the rings' capacity are dropped.
    const long place = std::min(n, kCapaciteEntree - ecriture_);
    for (auto [source, anneau] : {std::pair{gauche, entreeGauche_.get()}, std::pair{droite, entreeDroite_.get()}})
    {
        if (source != nullptr)
            std::transform(source, source + place, anneau + ecriture_, EchantillonAdmis);
        else
            std::fill(anneau + ecriture_, anneau + ecriture_ + place, 0.0f);
    }
    ecriture_ = std::min(ecriture_ + n, kCapaciteEntree);
}

bool FilesEchantillons::LitBlocEntree(float* gauche, float* droite)
{
    // Reading does not advance; AvanceLecture does.
    if (ecriture_ - lecture_ < bloc_)
        return false;
    std::memcpy(gauche, entreeGauche_.get() + lecture_, bloc_ * sizeof(float));
    std::memcpy(droite, entreeDroite_.get() + lecture_, bloc_ * sizeof(float));
    return true;
}

void FilesEchantillons::AvanceLecture()
{
    if (!entreeActive_)
        return;
    lecture_ += bloc_;
    // The input stays inactive until the next EntreeEchantillons call.
    if (lecture_ > kCapaciteEntree)
    {
        entreeActive_ = false;
        lecture_ = ecriture_ = 0;
    }
}

void FilesEchantillons::Delivre(float* gauche, float* droite, long* count, long* more, bool ajoute)
{
    // The count is held within 0 and the fill; a negative request delivers nothing.
    const long m = std::max(0L, std::min(*count, remplissage_));
    *count = m;
    if (m > 0)
    {
        const long reste = remplissage_ - m;
        // With other than two outputs only the left queue and destination are used; the right one
        // is untouched.
        const long nbrCanaux = nbrSorties_ == 2 ? 2 : 1;
        float* destinations[2] = {gauche, droite};
        float* files[2] = {sortieGauche_.get(), sortieDroite_.get()};
        for (long c = 0; c < nbrCanaux; ++c)
        {
            if (ajoute)
                for (long i = 0; i < m; ++i)
                    destinations[c][i] += files[c][i];
            else
                std::memcpy(destinations[c], files[c], m * sizeof(float));
            // What was not delivered moves to the front. It is always under one block, so the next
            // render stays within the two-block queue.
            std::memmove(files[c], files[c] + m, reste * sizeof(float));
        }
        remplissage_ = reste;
    }
    *more = remplissage_ > 0 ? 1 : 0;
}

void FilesEchantillons::Efface()
{
    std::fill(sortieGauche_.get(), sortieGauche_.get() + 2 * bloc_, 0.0f);
    std::fill(sortieDroite_.get(), sortieDroite_.get() + 2 * bloc_, 0.0f);
    std::fill(entreeGauche_.get(), entreeGauche_.get() + kCapaciteEntree, 0.0f);
    std::fill(entreeDroite_.get(), entreeDroite_.get() + kCapaciteEntree, 0.0f);
}
