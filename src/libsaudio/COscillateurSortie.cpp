// The oscillator's output stage: the rings read out into the ports.
#include "COscillateur.h"

#include <algorithm>
#include <cmath>

#include "ConstantesOscillateur.h"

using namespace ConstantesOscillateur;

// Each block, every generated or taken output is copied out of its ring starting at lecture_. The
// rings are then cleared one block behind the reader, at lecture_ - avance_, so the current block
// stays readable. Square and sawtooth go through Pris, sine and triangle through the voice's
// flags.
void COscillateur::SortieEch(long v)
{
    const EtatVoie& s = voies_[v];
    if (Pris(kSortieCarre, v))
        SortieEchCarre(v);
    if (Pris(kSortieScie, v))
        SortieEchScie(v);
    if (s.sinus)
        SortieEchSinus(v);
    if (s.triangle)
        SortieEchTriangle(v);
    if (Pris(kSortieSynchro, v))
        SortieSynchro(v);
    if (Pris(kSortieTrigger, v))
        SortieOutTrigg(v);
    if (s.escalier)
    {
        // Rings A and B are accumulated into; clear them behind the reader
        // whenever the generator wrote them.
        if (s.anneauScie)
            EffaceAnneau(Anneau(kAnneauScie, v), lecture_ - avance_);
        if (s.anneauCarre)
            MiseAZeroFifoCarre(v);
    }
}

void COscillateur::SortieEchCarre(long v)
{
    sorties_.DeplaceHistorique(kIndexCarre, v);
    float* out = sorties_.Buffer(kIndexCarre, v)->adrEch;
    LitAnneau(Anneau(kAnneauCarre, v), lecture_, out);
}

void COscillateur::SortieEchScie(long v)
{
    sorties_.DeplaceHistorique(kIndexScie, v);
    float* out = sorties_.Buffer(kIndexScie, v)->adrEch;
    LitAnneau(Anneau(kAnneauScie, v), lecture_, out);
}

void COscillateur::SortieEchSinus(long v)
{
    sorties_.DeplaceHistorique(kIndexSinus, v);
    float* out = sorties_.Buffer(kIndexSinus, v)->adrEch;
    float* d = Anneau(kAnneauSinus, v);
    for (long i = 0; i < kNbrEchSynthese; ++i)
    {
        out[i] = d[(lecture_ + i) & masque_];
        // In the same pass, the slot avance_ behind the read position is zeroed.
        d[(lecture_ - avance_ + i) & masque_] = 0.0f;
    }
}

void COscillateur::SortieEchTriangle(long v)
{
    EtatVoie& s = voies_[v];
    sorties_.DeplaceHistorique(kIndexTriangle, v);
    float* out = sorties_.Buffer(kIndexTriangle, v)->adrEch;
    // At the low range setting, the triangle is made from the square ring, not the triangle ring.
    // The pulse, scaled by gainTri, is smoothed by a one-pole recursion with poleTri. A slow
    // tracker of that result, set by poleDc, is subtracted to remove the offset.
    if (gammeBasse_ == 0)
    {
        const float* b = Anneau(kAnneauCarre, v);
        for (long i = 0; i < kNbrEchSynthese; ++i)
        {
            const double x = b[(lecture_ + i) & masque_] * s.gainTri;
            s.etatTri = x - (x - s.etatTri) * s.poleTri;
            s.etatDc = s.etatDc * s.poleDc + (1.0 - s.poleDc) * s.etatTri;
            out[i] = static_cast<float>(s.etatTri - s.etatDc);
            // gainTri moves towards gainTriCible by the fraction c03_ of the gap each sample, and
            // is set exactly once within kGainAtteint.
            if (std::fabs(s.gainTri - s.gainTriCible) > kGainAtteint)
                s.gainTri -= (s.gainTri - s.gainTriCible) * c03_;
            else
                s.gainTri = s.gainTriCible;
        }
        // Both states settle on the pulse's level, never decaying towards
        // zero while the voice runs; this keeps them out of the subnormal
        // range whatever the input does.
        if (std::fabs(s.etatTri) < 1e-25)
            s.etatTri = 0.0;
        if (std::fabs(s.etatDc) < 1e-25)
            s.etatDc = 0.0;
    }
    else
    {
        float* c = Anneau(kAnneauTriangle, v);
        for (long i = 0; i < kNbrEchSynthese; ++i)
        {
            const float x = c[(lecture_ + i) & masque_];
            // The ring's samples pass unchanged once gainTri has reached 1. Until then they are
            // scaled while gainTri closes on 1 by the fraction c2_ of the gap per sample.
            if (std::fabs(s.gainTri - 1.0) > kGainAtteint)
            {
                out[i] = static_cast<float>(x * s.gainTri);
                s.gainTri -= (s.gainTri - 1.0) * c2_;
            }
            else
            {
                out[i] = x;
                s.gainTri = 1.0;
            }
            c[(lecture_ - avance_ + i) & masque_] = 0.0f;
        }
    }
}

void COscillateur::SortieSynchro(long v)
{
    const EtatVoie& s = voies_[v];
    BufferAudio* buf = sorties_.Buffer(kIndexSynchro, v);
    buf->frequence = s.frequence;
    buf->periode = 1.0f / s.frequence;
    sorties_.DeplaceHistorique(kIndexSynchro, v);
    // The per-sample table positions the generator wrote become the sync stream, which another
    // voice's hard sync reads through adrFlux.
    const int64_t* e = AnneauPositions(v);
    for (long i = 0; i < kNbrEchSynthese; ++i)
        buf->adrFlux[i] = e[(lecture_ + i) & masque_];
}

void COscillateur::SortieOutTrigg(long v)
{
    sorties_.DeplaceHistorique(kIndexTrigger, v);
    // The gate is one word per block: 1 if any square sample in the block is positive, else 0. It
    // is only tested when every FM input is slow, so fast FM always gives 0.
    int64_t haut = 0;
    if (fmLente_)
    {
        const float* b = Anneau(kAnneauCarre, v);
        for (long i = 0; i < kNbrEchSynthese && haut == 0; ++i)
            haut = b[(lecture_ + i) & masque_] > 0.0f ? 1 : 0;
    }
    sorties_.Buffer(kIndexTrigger, v)->adrFlux[kMotGate] = haut;
}

void COscillateur::MiseAZeroFifoCarre(long v)
{
    EffaceAnneau(Anneau(kAnneauCarre, v), lecture_ - avance_);
}

void COscillateur::LitAnneau(const float* anneau, long debut, float* out) const
{
    // The block's places in the ring: at most two runs, before and after the wrap.
    debut &= masque_;
    // The read wraps by masque_, so the ring size must be a power of two no smaller than a block.
    // With a ring of 256, a block of 64 and a start of 224, 32 samples come from 224 to 255 and 32
    // from 0 to 31.
    const long premiers = std::min(kNbrEchSynthese, tailleAnneau_ - debut);
    std::copy(anneau + debut, anneau + debut + premiers, out);
    std::copy(anneau, anneau + (kNbrEchSynthese - premiers), out + premiers);
}

void COscillateur::EffaceAnneau(float* anneau, long debut) const
{
    debut &= masque_;
    const long premiers = std::min(kNbrEchSynthese, tailleAnneau_ - debut);
    std::fill(anneau + debut, anneau + debut + premiers, 0.0f);
    std::fill(anneau, anneau + (kNbrEchSynthese - premiers), 0.0f);
}
