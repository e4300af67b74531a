#pragma once

class Cable;
class Physics;

// One point mass of a cable, joined by springs to its neighbours in the
// chain. Screen coordinates in pixels, y downwards; z is the depth (larger
// is nearer the viewer), which only matters for where the finger meets it.
class CableNode
{
public:
    // Added and taken away again after every increment, so that a value
    // fading towards zero becomes exactly zero instead of a subnormal.
    static constexpr double kAntiDenormal = 1e-50;
    // Below this a mass counts as none, and a finger this close as on top.
    static constexpr double kTiny = 1e-25;

    CableNode() = default;
    CableNode(double px, double py, double pz, double nodeMass, Cable* owner);

    // One velocity update from the springs, the air, gravity and the finger;
    // nothing for a fixed node.
    void updateVelocity(const Physics& physics, bool fingerImmune);
    // Moves by one time step of the velocity and clears the external force.
    void updatePosition(const Physics& physics);

    double externalForceX = 0.0;
    double externalForceY = 0.0;
    double lastForceX = 0.0;
    double lastForceY = 0.0;
    double weight = 1.0;
    double bendingStiffness = 0.0;
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    double vx = 0.0;
    double vy = 0.0;
    double mass = 0.0;
    double inverseMass = 0.0;
    bool mobile = true;
    CableNode* previous = nullptr;
    CableNode* next = nullptr;
    Cable* cable = nullptr;
};
