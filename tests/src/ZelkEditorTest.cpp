#include <gtest/gtest.h>

#include "KorvanerZelk.h"

// The host's editor opcodes the fst header leaves unnamed reach the editor:
// the knob mode (linear until the host sets one) and the keys.
TEST(ZelkEditor, KnobModeAndKeyOpcodesReachTheEditor)
{
    CKorvaner k;
    ZelkEditor* e = k.getEditor();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->getKnobMode(), 2);
    EXPECT_EQ(k.dispatcher(vst::kEffSetEditKnobMode, 0, 0, nullptr, 0.0f), 1);
    EXPECT_EQ(e->getKnobMode(), 0);
    EXPECT_EQ(k.dispatcher(vst::kEffEditKeyDown, 'a', 0, nullptr, 0.0f), 0) << "no widget takes keys yet";
    EXPECT_EQ(k.dispatcher(effEditOpen, 0, 0, nullptr, 0.0f), 0) << "no window yet";
}
