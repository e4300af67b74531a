#pragma once
#include <memory>

// The engine's two sample queues: input rings that take the host's stereo
// input, read 44 samples at a time as the external-input outputs, and an
// output queue of two blocks that joins fixed 44-sample blocks to host
// buffers of any length.
class FilesEchantillons
{
public:
    static constexpr long kCapaciteEntree = 8192;

    void Init(long nbrEchSynthese, long nbrSorties);
    void Fin();

    // Appends n samples of each side to the input rings (zeros for a null side).
    void EntreeEchantillons(const float* gauche, const float* droite, long n);

    // Input side, for the block renderer.
    bool EntreeActive() const { return entreeActive_; }
    // Copies a block from the rings when at least one block waits; returns
    // false (arrays untouched) otherwise.
    bool LitBlocEntree(float* gauche, float* droite);
    // Advances the read position by a block; past the capacity the input
    // turns inactive and both positions return to 0.
    void AvanceLecture();

    // Output side. `rendu(ctx, gauche, droite)` renders one block at the given
    // places. Renders at most one block; *count is the wanted count on entry
    // and the delivered count on return; *more is 1 when samples remain queued.
    template <class Rendu>
    void SortieEchantillons(float* gauche, float* droite, long* count, long* more, bool ajoute, Rendu&& rendu)
    {
        if (*count > 0 && remplissage_ < *count)
        {
            rendu(sortieGauche_.get() + remplissage_, sortieDroite_.get() + remplissage_);
            remplissage_ += bloc_;
        }
        Delivre(gauche, droite, count, more, ajoute);
    }

    long TestFifoSortie() const { return remplissage_; }
    // Zeroes the contents of both queues; fill and positions stay.
    void Efface();

    long PositionLecture() const { return lecture_; }
    long PositionEcriture() const { return ecriture_; }

private:
    void Delivre(float* gauche, float* droite, long* count, long* more, bool ajoute);

    long bloc_ = 44;
    long nbrSorties_ = 2;
    std::unique_ptr<float[]> sortieGauche_, sortieDroite_;
    long remplissage_ = 0;
    std::unique_ptr<float[]> entreeGauche_, entreeDroite_;
    long lecture_ = 0;
    long ecriture_ = 0;
    bool entreeActive_ = false;
};
