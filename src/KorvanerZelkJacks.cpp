// The plug-in's face of the jack vocabulary: names of the output jacks and
// the input jack of each connection parameter.
#include <cstring>

#include "KorvanerZelk.h"
#include "NomsSorties.h"
#include "TableConnexions.h"

long CKorvaner::GetIndexEntree(long index)
{
    return EntreeDuParametre(index);
}

long CKorvaner::GetIndexSortie(char* name)
{
    return name != nullptr ? IndexSortie(name) : -1;
}

void CKorvaner::GetNomSortie(char* text, long output)
{
    std::strcpy(text, NomSortie(output));
}
