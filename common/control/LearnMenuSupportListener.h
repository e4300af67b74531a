#pragma once

// Told when learn mode is left through the learn button, when the name
// dialog opens and when the learn controls go: the MIDI-learn window closes.
class LearnMenuSupportListener
{
public:
    virtual void closeLearnWindow() = 0;

protected:
    ~LearnMenuSupportListener() = default;
};
