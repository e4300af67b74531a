// Parameter side of CKorvaner: reading values back, names and value texts.
#include "KorvanerZelk.h"

#include <cstdio>

#include "ParamIndexMap.h"
#include "ParamNames.h"
#include "ParamTexts.h"

namespace
{
constexpr long kTypeIndexHote = 2;   // a general index the host sees (0..343)
constexpr long kTypeIndexInterne = 3; // any other general index
} // namespace

// Value-initialised: zeroed, so the spare slots nothing writes (572, 582, 701)
// and the name fields never carry leftover heap bytes into a chunk.
CKorvaner::CKorvaner() : programme_(new ParamProgramme()) {}

float CKorvaner::getParameter(int index)
{
    const int slot = SlotParametre(index);
    return slot < 0 ? 0.0f : programme_->valeurs[slot];
}

void CKorvaner::setParameter(int index, float value)
{
    const int slot = SlotParametre(index);
    if (slot >= 0)
        programme_->valeurs[slot] = value;
}

void CKorvaner::getParameterName(int index, char* text)
{
    if (const char* nom = NomCourt(index))
        std::snprintf(text, kTailleTexteHote, "%s", nom);
    else
        std::snprintf(text, kTailleTexteHote, "param %d", index);
}

void CKorvaner::getParameterLabel(int, char* label)
{
    std::snprintf(label, kTailleTexteHote, " %%");
}

// The normalised value as stored, though the label says percent.
void CKorvaner::getParameterDisplay(int index, char* text)
{
    std::snprintf(text, kTailleTexteHote, "%.4f", static_cast<double>(getParameter(index)));
}

const char* CKorvaner::ParamToValue(int index)
{
    EcritTexteValeur(*programme_, index, texteParametre_, kTailleTexteParametre);
    return texteParametre_;
}

const char* CKorvaner::ParamName(int index)
{
    std::snprintf(texteParametre_, kTailleTexteParametre, "%s", NomLongParametre(index));
    return texteParametre_;
}

bool CKorvaner::TestParametreMidi(int index)
{
    return index < kNbrParametresMidi;
}

void CKorvaner::TransformIndexToIndexGeneral(long* general, long index, long)
{
    *general = index;
}

void CKorvaner::TransformIndexGeneralToIndex(long general, long* index, long* kind, long* sub)
{
    *sub = 0;
    *kind = general < kNbrParametresHote ? kTypeIndexHote : kTypeIndexInterne;
    *index = general;
}
