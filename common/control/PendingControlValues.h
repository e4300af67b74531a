#pragma once
#include <array>
#include <cstdint>

#include "ControlKey.h"

// Controller values that arrived while the control locks were busy, the
// latest per controller, waiting for the next block. The end of a fader move
// is thus never lost to a moment when the editor held a lock. Audio thread
// only; fixed storage, nothing allocated after construction.
class PendingControlValues
{
public:
    // Keeps the value as the controller's latest; false for a controller
    // MIDI cannot produce, which is not kept.
    bool keep(Type type, int control, float value);

    // Hands each waiting value, oldest controller first, to apply(type,
    // control, value), which returns false when it could not take it; that
    // value and the ones after it keep waiting. True when none is left.
    template <typename Apply>
    bool drain(Apply apply)
    {
        int done = 0;
        while (done < count_)
        {
            const int control = order_[done];
            const Type type = control <= ControlKeys::kMaxCcControl ? cc : nrpn;
            if (!apply(type, control, values_[control]))
                break;
            waiting_[control] = false;
            ++done;
        }
        for (int i = done; i < count_; ++i)
            order_[i - done] = order_[i];
        count_ -= done;
        return count_ == 0;
    }

    bool isEmpty() const { return count_ == 0; }
    int size() const { return count_; }

private:
    // CC numbers and NRPN numbers with their offset never meet, so the
    // control number alone names the controller.
    std::array<float, ControlKeys::kControlNumberCount> values_{};
    std::array<bool, ControlKeys::kControlNumberCount> waiting_{};
    std::array<uint16_t, ControlKeys::kControlNumberCount> order_{};
    int count_ = 0;
};
