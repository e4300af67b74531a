#pragma once

class AChoice;

// Told when the user picks an entry of a choice.
class AChoiceListener
{
public:
    virtual void choiceChanged(AChoice* choice, int index) = 0;

protected:
    ~AChoiceListener() = default;
};
