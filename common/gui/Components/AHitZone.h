#pragma once
#include "AComponent.h"

class AHitZoneListener;

// An invisible click area that reports its id.
class AHitZone : public AComponent
{
public:
    AHitZone(int id, AHitZoneListener* listener) : id_(id), listener_(listener) {}

    void paint(VSTGUI::CDrawContext*, int, int) override {}
    bool mousePressed(int x, int y, int buttons) override;

private:
    int id_;
    AHitZoneListener* listener_;
};
