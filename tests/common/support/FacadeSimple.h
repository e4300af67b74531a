/*
 * Gives tests a concrete InstrumentInterface. Every control-assignment and learn operation here
 * does nothing or gives a fixed answer, so no control is ever assigned, learning never starts and
 * no learn window opens.
 */
#pragma once
#include "CPoint.h"
#include "InstrumentInterface.h"

// The base facade with its pure operations answered trivially.
class FacadeSimple : public InstrumentInterface
{
public:
    using InstrumentInterface::InstrumentInterface;
    void assignControl(Type, int, int) override {}
    void clearControl(int) override {}
    Type getControlType(int) override { return none; }
    int getControlId(int) override { return -1; }
    void setControlMin(float) override {}
    void setControlMax(float) override {}
    // Every control reports the range 0 to 1 whatever its type and indices, since the setters
    // above store nothing.
    float getControlMin(Type, int, int) override { return 0.0f; }
    float getControlMax(Type, int, int) override { return 1.0f; }
    bool isLearningControl() override { return false; }
    void startLearningControl(int) override {}
    void stopLearningControl(int) override {}
    void openLearnWindow(AAssignableComponent*, int) override {}
    void openLearnWindow(APanel*, VSTGUI::CPoint, int) override {}
    void closeLearnWindow() override {}
};
