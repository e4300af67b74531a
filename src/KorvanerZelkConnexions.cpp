// Parameter road, cables: a connection parameter holds the output jack
// plugged into its input jack, and storing it makes the engine's patch bay
// follow.
#include "KorvanerZelk.h"
#include "TableConnexions.h"

namespace
{
// Output jacks are 0..158; the engine takes the number as it comes.
constexpr float kPremiereSortieInvalide = 159.0f;
} // namespace

void CKorvaner::GroupeConnexion(int index, float value, int)
{
    GestionConnection(value, EntreeDuParametre(index));
}

void CKorvaner::GestionConnection(float value, long inputJack)
{
    if (!moteur_)
        return;
    // Negative is unplugged (-0.0 is not: it plugs jack 0). A value that
    // names no output jack (beyond 158, or NaN from a damaged chunk) would
    // make the engine index past its jack tables; it unplugs as well.
    if (!(value >= 0.0f && value < kPremiereSortieInvalide))
    {
        moteur_->LibereConnectionEntree(inputJack);
        return;
    }
    const long sortie = static_cast<long>(value);
    // The same cable again (12.9 is still jack 12) leaves the patch alone.
    if (moteur_->RetourneConnectionEntree(inputJack) == sortie)
        return;
    // The engine refuses to plug into an occupied input.
    moteur_->LibereConnectionEntree(inputJack);
    moteur_->ValideConnection(sortie, inputJack);
}
