// Factory and editor polls of the plug-in class.
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "KorvanerZelk.h"

namespace
{
VstIntPtr HoteQuiLance(AEffect*, int, int, VstIntPtr, void*, float)
{
    throw std::runtime_error("a host callback that throws");
}

VstIntPtr HoteVersion(AEffect*, int opcode, int, VstIntPtr, void*, float)
{
    return opcode == audioMasterVersion ? 2400 : 0;
}
} // namespace

// An exception must not cross the C entry into the host: no instance instead.
TEST(KorvanerMain, FactoryTurnsAnExceptionIntoNoInstance)
{
    EXPECT_EQ(CKorvaner::CreeInstance(&HoteQuiLance, kIdentiteInstrument), nullptr);
    AudioEffect* e = CKorvaner::CreeInstance(&HoteVersion, kIdentiteEffet);
    ASSERT_NE(e, nullptr);
    e->dispatcher(effClose, 0, 0, nullptr, 0.0f);
}

// The editor's polls read what the last audio callback published; a poll of
// a jack that does not exist reads -1.
TEST(KorvanerMain, EditorPollsReadThePublishedCables)
{
    CKorvaner k;
    k.resume();
    const long entree = CKorvaner::GetIndexEntree(699);
    ASSERT_GE(entree, 0);
    k.setParameter(699, 77.0f);
    EXPECT_EQ(k.GetEtatEntree(entree), -1) << "not yet applied";
    std::vector<float> g(64), d(64);
    float* sorties[2] = {g.data(), d.data()};
    k.processReplacing(nullptr, sorties, 64);
    EXPECT_EQ(k.GetEtatEntree(entree), 77);
    EXPECT_EQ(k.GetEtatSortie(77), entree);
    EXPECT_EQ(k.GetEtatEntree(205), -1);
    EXPECT_EQ(k.GetEtatSortie(-1), -1);
    EXPECT_EQ(CKorvaner::GetNbrSorties(), 159);
    EXPECT_EQ(CKorvaner::GetNbrEntrees(), 205);
}
