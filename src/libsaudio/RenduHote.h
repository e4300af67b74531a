#pragma once
#include "CModZelk.h"

// Renders one host buffer of n samples from the engine, the buffer's first
// sample being sample `debut` of the engine's output timeline (samples
// delivered since the start). Before every pull, distribue(jusqua) must apply
// every waiting event whose position is at or before `jusqua`: the first
// sample of the next 44-sample block the engine will render, which is where
// its output queue ends. So an event at position p always lands just before
// the first block that starts at or after p, whatever the host's buffer
// size: a bounce sounds like live playback at any buffer setting. `ajoute`
// adds into the buffers instead of overwriting them. Allocates nothing.
template <class Distribue>
void RendTamponHote(CModZelk& moteur, float* gauche, float* droite, long n, bool ajoute, long debut,
                    Distribue&& distribue)
{
    long fait = 0;
    for (;;)
    {
        distribue(debut + fait + moteur.TestFifoSortie());
        long count = n - fait;
        long encore = 0;
        if (ajoute)
            moteur.SortieEchantillonsAdd(gauche + fait, droite + fait, &count, &encore);
        else
            moteur.SortieEchantillons(gauche + fait, droite + fait, &count, &encore);
        if (count <= 0)
            break;
        fait += count;
    }
}
