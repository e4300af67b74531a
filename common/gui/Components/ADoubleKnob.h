#pragma once
#include <atomic>
#include <memory>

#include "AKnob.h"

class AOscFreqPopup;

// A knob bound to a coarse and a fine parameter at once (oscillator tune):
// the dial shows coarse plus a small share of fine, and Shift or the right
// button makes a gesture edit fine instead of coarse.
class ADoubleKnob : public AKnob
{
public:
    static constexpr int kCoarse = 1;
    static constexpr int kFine = 2;
    static constexpr int kTailleNom = 32;

    ADoubleKnob(AKnobStyle* style, InstrumentInterface* instrument, int coarse, int fine, bool assignable);
    ~ADoubleKnob() override;

    virtual void updateFrame();

    float getValue() override;
    void setValue(float value) override;
    void setParameter(int index, float value) override;
    void showControlPopup() override;
    void hideControlPopup() override;
    bool mousePressed(int x, int y, int buttons) override;
    bool mouseReleased(int x, int y) override;

    int getSelection() const { return selection_.load(std::memory_order_acquire); }
    const char* getNameBuffer() const { return name_; }
    int getFineIndex() const { return fine_; }
    // The frame for a coarse and a fine value: the fine one moves the dial
    // by at most 0.04 of the range either way.
    static int frameFor(float coarse, float fine, int frames);

protected:
    int editedIndex() const override;

private:
    void storeFrom(float coarse, float fine);

    int fine_;
    std::atomic<int> selection_{kCoarse};
    std::atomic<float> coarseValue_;
    std::atomic<float> fineValue_;
    char name_[kTailleNom] = {};
    std::unique_ptr<AOscFreqPopup> freqPopup_;
};
