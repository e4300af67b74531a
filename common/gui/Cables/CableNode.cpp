/*
 * Steps one point mass of a cable by semi-implicit Euler integration. updateVelocity sums the
 * spring pulls of both neighbours, air drag, gravity and the finger push, then updatePosition
 * moves the node by the new velocity. Both pass every increment through Ajoute, so values decaying
 * towards zero settle at exactly zero.
 */
#include "CableNode.h"

#include <cmath>

#include "Physics.h"

namespace
{
// An increment far below kAntiDenormal is absorbed by the addition and comes back as exactly zero
// after the subtraction.
void Ajoute(double& v, double increment)
{
    v += increment;
    v += CableNode::kAntiDenormal;
    v -= CableNode::kAntiDenormal;
}
} // namespace

// A mass at or below kTiny gets inverseMass 0, so no force ever changes that node's velocity.
CableNode::CableNode(double px, double py, double pz, double nodeMass, Cable* owner)
    : x(px), y(py), z(pz), mass(nodeMass), inverseMass(nodeMass > kTiny ? 1.0 / nodeMass : 0.0), cable(owner)
{
}

void CableNode::updateVelocity(const Physics& physics, bool fingerImmune)
{
    if (!mobile)
        return;
    lastForceX = 0.0;
    lastForceY = 0.0;
    // Springs without rest length: each link pulls towards its neighbour.
    const double k = physics.springStrength;
    double fx = 0.0;
    double fy = 0.0;
    if (previous != nullptr)
    {
        fx += k * (previous->x - x);
        fy += k * (previous->y - y);
    }
    if (next != nullptr)
    {
        fx += k * (next->x - x);
        fy += k * (next->y - y);
    }
    fx -= physics.airDamping * vx;
    fy -= physics.airDamping * vy;
    // Multiplying by mass here cancels with inverseMass later, so weight alone scales how fast
    // gravity accelerates each node.
    fy += weight * physics.gravity * mass;

    if (physics.fingerActive && !fingerImmune)
    {
        // The finger meets the node where the perspective shows it.
        const double qx = x + physics.pers * z * (x - physics.persX);
        const double qy = y + physics.pers * z * (y - physics.persY);
        const double ex = qx - physics.fingerX;
        const double ey = qy - physics.fingerY;
        const double d2 = ex * ex + ey * ey;
        // The push falls linearly from fingerStrength at the centre to zero at fingerSize, and
        // dividing by d makes (ex, ey) a unit direction. For example, size 20 and d 5 give 0.75 of
        // the strength. The d2 > kTiny test keeps a node exactly under the finger from dividing by
        // zero.
        if (physics.fingerSize * physics.fingerSize > d2 && d2 > kTiny)
        {
            const double d = std::sqrt(d2);
            const double pousse = (1.0 - d / physics.fingerSize) * physics.fingerStrength / d;
            fx += ex * pousse;
            fy += ey * pousse;
        }
    }

    Ajoute(vx, physics.deltaTime * fx * inverseMass);
    Ajoute(vy, physics.deltaTime * fy * inverseMass);
    lastForceX = fx;
    lastForceY = fy;
}

void CableNode::updatePosition(const Physics& physics)
{
    Ajoute(x, physics.deltaTime * vx);
    Ajoute(y, physics.deltaTime * vy);
    externalForceX = 0.0;
    externalForceY = 0.0;
}
