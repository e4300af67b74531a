#pragma once
// A hand-filled output buffer to plug into a module's input in tests.
#include <algorithm>
#include <vector>

#include "BufferAudio.h"
#include "Voie.h"

namespace dsptest
{
class SourceTest
{
public:
    explicit SourceTest(long lente = 0, long sourceCommune = 0, long nbrEchGarde = 9,
                        long nbrEchSynthese = kNbrEchSynthese)
        : ech_(nbrEchGarde + nbrEchSynthese, 0.0f)
    {
        buffer.lente = lente;
        buffer.sourceCommune = sourceCommune;
        buffer.nbrEchGarde = nbrEchGarde;
        buffer.nbrEchSynthese = nbrEchSynthese;
        buffer.adrEch = ech_.data() + nbrEchGarde;
    }
    SourceTest(const SourceTest&) = delete;
    SourceTest& operator=(const SourceTest&) = delete;

    void Constante(float x) { std::fill(buffer.adrEch, buffer.adrEch + buffer.nbrEchSynthese, x); }
    // Copies the block that starts at `debut` of `signal` (zeros past its end).
    void Bloc(const std::vector<float>& signal, std::size_t debut)
    {
        for (long i = 0; i < buffer.nbrEchSynthese; ++i)
        {
            const std::size_t j = debut + static_cast<std::size_t>(i);
            buffer.adrEch[i] = j < signal.size() ? signal[j] : 0.0f;
        }
    }

    BufferAudio buffer;

private:
    std::vector<float> ech_;
};
}  // namespace dsptest
