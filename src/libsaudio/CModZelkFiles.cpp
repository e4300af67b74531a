// Input rings, output queue and restart.
#include "CModZelk.h"

namespace
{
constexpr long kCmdAdsrReset = 53;
constexpr long kEvenementNoteOff = 4;  // any kind other than 3 is a note-off
}  // namespace

long CModZelk::EntreeEchantillons(float* left, float* right, long n)
{
    files.EntreeEchantillons(left, right, n);
    return 0;
}

long CModZelk::SortieEchantillons(float* left, float* right, long* count, long* more)
{
    files.SortieEchantillons(left, right, count, more, false, [this](float* g, float* d) { Synthese(g, d); });
    return 0;
}

long CModZelk::SortieEchantillonsAdd(float* left, float* right, long* count, long* more)
{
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
            a.Parametrage(&paramAdsr, kCmdAdsrReset);
    }
    EffaceEffetsBus();
    // A restart from another thread may land while a block renders, and the
    // rest of that block would refill the cleared lines: the next block
    // clears them once more before it starts.
    effetsBusAEffacer.store(true, std::memory_order_release);
    // Fill and positions stay: what waits comes out, or is read, as zeros.
    files.Efface();
}

void CModZelk::EffaceEffetsBus()
{
    for (CResonnateur& r : resonnateurs)
        r.ReStart();
    for (CChorus& c : chorus)
        c.ReStart();
    for (CDelai& d : delais)
        d.ReStart();
    for (CPhaser& p : phasers)
        p.ReStart();
}

void CModZelk::PanicReStart()
{
    evenementNote = 1;
    // A note-off of key -1 releases every slot in every play mode.
    ParamModZelk record{};
    record.valeur = kEvenementNoteOff;
    record.note = -1;
    if (modePoly == 1)
        NoteOffPolyphonique(&record);
    else
        NoteOffMonophonique(&record);
    ReStart();
}
