#pragma once

// Told which invisible zone was clicked.
class AHitZoneListener
{
public:
    virtual void ClicInZone(int id) = 0;

protected:
    ~AHitZoneListener() = default;
};
