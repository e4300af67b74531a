// Input rings, output queue and restart.
#include "CModZelk.h"

#include <cmath>

#include "CodesZelk.h"

// Without Init, or after Fin, the queues have no storage: the host's input
// is dropped and nothing is delivered.
long CModZelk::EntreeEchantillons(float* left, float* right, long n)
{
    if (initialise != 0)
        files.EntreeEchantillons(left, right, n);
    return 0;
}

long CModZelk::SortieEchantillons(float* left, float* right, long* count, long* more)
{
    if (initialise == 0)
        *count = *more = 0;
    else
        files.SortieEchantillons(left, right, count, more, false, [this](float* g, float* d) { Synthese(g, d); });
    return 0;
}

long CModZelk::SortieEchantillonsAdd(float* left, float* right, long* count, long* more)
{
    if (initialise == 0)
        *count = *more = 0;
    else
        files.SortieEchantillons(left, right, count, more, true, [this](float* g, float* d) { Synthese(g, d); });
    return 0;
}

long CModZelk::TestFifoSortie() { return files.TestFifoSortie(); }

void CModZelk::ReStart()
{
    for (long v = 0; v < kNbrVoiesMax; ++v)
    {
        paramAdsr.voie = v;
        for (CAdsr& a : adsr)
            a.Parametrage(&paramAdsr, kCodeAdsrResetVoie);
    }
    for (CChorus& c : chorus)
        c.ReStart();
    for (CDelai& d : delais)
        d.ReStart();
    for (CPhaser& p : phasers)
        p.ReStart();
    // Fill and positions stay: what waits comes out, or is read, as zeros.
    files.Efface();
    RepareNonFinis();
}

void CModZelk::RepareNonFinis()
{
    // These states carry over from block to block and nothing else resets
    // them: one that went NaN or infinite would keep the output broken for
    // good. Finite states are left as they are.
    for (CFiltrage& f : filtres)
        f.RepareNonFinis();
    mixe.RepareNonFinis();
    for (CVca& v : vca)
        v.RepareNonFinis();
    for (CResonnateur& r : resonnateurs)
        r.RepareNonFinis();
    auto repare = [](float& x) {
        if (!std::isfinite(x))
            x = 0.0f;
    };
    repare(volumeLisse);
    repare(moletteLissee);
    repare(phaseLa440);
    for (float& x : gainsPanCourants)
        repare(x);
    for (float& x : padLisse)
        repare(x);
    for (float& x : pressionLissee)
        repare(x);
    for (DetecteurFin& d : detecteurFin)
        repare(d.enveloppe);
}

void CModZelk::PanicReStart()
{
    evenementNote = 1;
    // A note-off of key -1 releases every slot in every play mode.
    ParamModZelk record{};
    record.valeur = CodeZelk::kEvenementNoteOff;
    record.note = -1;
    if (modePoly == 1)
        NoteOffPolyphonique(&record);
    else
        NoteOffMonophonique(&record);
    ReStart();
}
