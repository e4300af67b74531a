#pragma once

// The settings every cable of one cable set is simulated with: a chain of
// point masses joined by springs, pulled down by gravity, slowed by the air
// and pushed aside by the mouse pointer (the finger). The simulation reads
// the fields directly; the editor changes the spring strength (its cable
// tension setting), the finger and the drawing quality.
class Physics
{
public:
    static constexpr double kGravity = 100.0;
    static constexpr double kSpringDamping = 0.02;
    static constexpr double kAirDamping = 0.02;
    static constexpr double kSpringStrength = 10.0;
    static constexpr double kDeltaTime = 0.01;
    static constexpr double kMass = 0.01;
    // Off screen until the mouse first moves.
    static constexpr double kFingerStart = -40.0;
    static constexpr double kFingerStrength = 30.0;
    static constexpr double kFingerSize = 50.0;
    static constexpr double kCableTension = 1.1;

    double gravity = kGravity;
    // Kept with the settings; the step does not use it.
    double springDamping = kSpringDamping;
    double airDamping = kAirDamping;
    double springStrength = kSpringStrength;
    double deltaTime = kDeltaTime;
    double mass = kMass;
    bool fingerActive = true;
    double fingerX = kFingerStart;
    double fingerY = kFingerStart;
    double fingerStrength = kFingerStrength;
    double fingerSize = kFingerSize;
    // Each cable eases its own copy towards this; no force depends on it.
    double cableTension = kCableTension;
    // Perspective of the last draw: where the finger meets a node depends
    // on the node's depth. Zero until the first draw.
    double pers = 0.0;
    double persX = 0.0;
    double persY = 0.0;
    // Shaded highlight on the innermost stroke; dropped when drawing is slow.
    bool renderingQuality = true;
    // Every cable drops straight to rest when it is made or moved and holds
    // still otherwise, out of the pointer's reach, and the cables keep the
    // depth order they were made in: pictures of the editor
    // with its cables come out the same on every run. Chosen when the
    // editor makes its cables, from the environment variable below.
    bool atRest = false;
    static constexpr const char* kAtRestVariable = "KORVANE2_CABLES_AT_REST";

    double getGravity() const { return gravity; }
    void setGravity(double v) { gravity = v; }
    double getSpringDamping() const { return springDamping; }
    void setSpringDamping(double v) { springDamping = v; }
    double getAirDamping() const { return airDamping; }
    double getSpringStrength() const { return springStrength; }
    void setSpringStrength(double v) { springStrength = v; }
    double getDeltaTime() const { return deltaTime; }
    void setDeltaTime(double v) { deltaTime = v; }
    double getMass() const { return mass; }
    bool isFingerActive() const { return fingerActive; }
    void setFingerActive(bool v) { fingerActive = v; }
    double getFingerX() const { return fingerX; }
    void setFingerX(double v) { fingerX = v; }
    double getFingerY() const { return fingerY; }
    void setFingerY(double v) { fingerY = v; }
    double getFingerStrength() const { return fingerStrength; }
    double getFingerSize() const { return fingerSize; }
    double getCableTension() const { return cableTension; }
    void setCableTension(double v) { cableTension = v; }
    double getPers() const { return pers; }
    void setPers(double v) { pers = v; }
    double getPersX() const { return persX; }
    void setPersX(double v) { persX = v; }
    double getPersY() const { return persY; }
    void setPersY(double v) { persY = v; }
    bool getRenderingQuality() const { return renderingQuality; }
    void setRenderingQuality(bool v) { renderingQuality = v; }
};
