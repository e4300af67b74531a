/*
 * Each channel keeps a value and a mark per index plus one channel mark. Marque sets the value,
 * then the index mark, then the channel mark. Vide clears those marks in the reverse order, so a
 * pass skips untouched channels and a racing write is delivered in this pass or the next.
 */
#include "ParameterEchoStore.h"

#include "GuiInterface.h"

void ParameterEchoStore::Marque(Canal& canal, int index, float value)
{
    // Out-of-range indices, negative ones included, are dropped without any mark.
    if (index < 0 || index >= kNbrIndices)
        return;
    canal.valeurs[index].store(value, std::memory_order_relaxed);
    canal.marques[index].store(true, std::memory_order_release);
    canal.unMarque.store(true, std::memory_order_release);
}

template <typename Appel>
void ParameterEchoStore::Vide(Canal& canal, Appel appel)
{
    if (!canal.unMarque.exchange(false, std::memory_order_acquire))
        return;
    for (int i = 0; i < kNbrIndices; ++i)
        if (canal.marques[i].exchange(false, std::memory_order_acquire))
            appel(i, canal.valeurs[i].load(std::memory_order_relaxed));
}

void ParameterEchoStore::Diffuse(GuiInterface& gui)
{
    Vide(parametres_, [&gui](int i, float v) { gui.setParameter(i, v); });
    Vide(surbrillances_, [&gui](int i, float v) { gui.setHighlight(i, v); });
}
