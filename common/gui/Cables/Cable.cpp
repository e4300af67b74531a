/*
 * The simulated patch cable: a fixed array of nodes linked to their neighbours, with both end
 * nodes pinned at the jacks. The constructor and PoseInitiale lay the nodes on the straight line
 * between the ends, with a depth sag. idle then advances the simulation in steps proportional to
 * elapsed time. A cable goes to sleep once its nodes are still, and wakes when an end moves or the
 * physics settings change. When the physics is at rest, each cable instead jumps once to its
 * settled shape. Drawing, hit tests and depth order use the points the style kept from the last
 * draw.
 */
#include "Cable.h"

#include <algorithm>
#include <cmath>

#include "Physics.h"

using VSTGUI::CPoint;

namespace
{
// With 40 nodes, kLast is 39 and kMiddle is 19.5.
constexpr int kLast = Cable::kNodeCount - 1;
constexpr double kMiddle = kLast / 2.0;
// The swing of a window move: 1 in the middle, less towards the ends.
constexpr double kSwingMiddle = 20.0;
// move scales node i by f = 1 - ((i - 20) / 39.5)². Node 20 gets 1, node 1 gets about 0.77, and
// node 38 about 0.79.
constexpr double kSwingSpread = 39.5;

const VSTGUI::CColor* CouleurDe(int flavor)
{
    // Flavours 1 to 5 map to table entries 0 to 4. Any other flavour returns null, and setFlavor
    // then keeps the current colour.
    static constexpr const VSTGUI::CColor* kCouleurs[] = {&Cable::color_oscillator, &Cable::color_filter,
                                                          &Cable::color_envelope, &Cable::color_vca,
                                                          &Cable::color_other};
    if (flavor < Cable::kFlavorOscillator || flavor > Cable::kFlavorOther)
        return nullptr;
    return kCouleurs[flavor - Cable::kFlavorOscillator];
}

bool BoitesSeTouchent(const CPoint& a1, const CPoint& a2, const CPoint& b1, const CPoint& b2)
{
    // Axis-aligned bounding boxes of the two segments overlap. Boxes that only share an edge count
    // as touching.
    return std::max(a1.x, a2.x) >= std::min(b1.x, b2.x) && std::min(a1.x, a2.x) <= std::max(b1.x, b2.x) &&
           std::max(a1.y, a2.y) >= std::min(b1.y, b2.y) && std::min(a1.y, a2.y) <= std::max(b1.y, b2.y);
}
} // namespace

Cable::Cable(double x1, double y1, double x2, double y2, Physics* physics, ACableInput* userData)
    : userData_(userData), physics_(physics)
{
    for (int i = 0; i < kNodeCount; ++i)
        nodes_[static_cast<size_t>(i)] = CableNode(0.0, 0.0, 0.0, physics->mass, this);
    nodes_[0].x = x1;
    nodes_[0].y = y1;
    nodes_[kLast].x = x2;
    nodes_[kLast].y = y2;
    PoseInitiale();
    for (int i = 0; i < kNodeCount; ++i)
    {
        CableNode& n = nodes_[static_cast<size_t>(i)];
        // The links point into this object's own array. That is why a copy would be wrong and
        // copying is deleted.
        n.previous = i > 0 ? &nodes_[static_cast<size_t>(i - 1)] : nullptr;
        n.next = i < kLast ? &nodes_[static_cast<size_t>(i + 1)] : nullptr;
    }
    // The two end nodes are pinned: only setStartPos and setEndPos move them.
    nodes_[0].mobile = false;
    nodes_[kLast].mobile = false;
    MajEtendue();
}

// Every node still, on the straight line between the two ends, sagging in
// depth towards the middle: where a new cable starts, and where one at rest
// starts again, so that its resting shape depends on nothing but its ends.
void Cable::PoseInitiale()
{
    const CableNode& debut = nodes_[0];
    const CableNode& fin = nodes_[kLast];
    const double x1 = debut.x;
    const double y1 = debut.y;
    const double x2 = fin.x;
    const double y2 = fin.y;
    for (int i = 1; i < kLast; ++i)
    {
        CableNode& n = nodes_[static_cast<size_t>(i)];
        // g runs from about 0.95 at node 1 to ±0.026 at nodes 19 and 20. The depth kSag·√(1-g²) is
        // a half-circle profile: about 15.8 at node 1 and almost 50 in the middle.
        const double g = (kMiddle - i) / kMiddle;
        n.x = x1 + (x2 - x1) * i / kLast;
        n.y = y1 + (y2 - y1) * i / kLast;
        // max guards the square root against a slightly negative argument.
        n.z = kSag * std::sqrt(std::max(0.0, 1.0 - g * g));
        n.vx = 0.0;
        n.vy = 0.0;
        n.externalForceX = 0.0;
        n.externalForceY = 0.0;
        n.lastForceX = 0.0;
        n.lastForceY = 0.0;
    }
}

void Cable::MajEtendue()
{
    // Straight distance between the two ends. isInFrontOf falls back on it when no segments
    // overlap.
    span_ = std::hypot(nodes_[kLast].x - nodes_[0].x, nodes_[kLast].y - nodes_[0].y);
}

void Cable::setFlavor(int flavor)
{
    if (flavor == flavor_)
        return;
    flavor_ = flavor;
    if (const VSTGUI::CColor* c = CouleurDe(flavor))
        style_.setColor(*c);
}

void Cable::setStartPos(int x, int y)
{
    nodes_[0].x = x;
    nodes_[0].y = y;
    // Clearing all three flags makes the next idle step the cable again, even if the physics is at
    // rest.
    atRest_ = false;
    asleep_ = false;
    drawnAsleep_ = false;
    MajEtendue();
}

void Cable::setEndPos(int x, int y)
{
    CableNode& fin = nodes_[kLast];
    // The deltas are truncated to whole pixels. Node i moves by i·dx/39, so when the end moves 39
    // px, node 20 moves 20 px and node 1 moves 1 px.
    const int dx = static_cast<int>(x - fin.x);
    const int dy = static_cast<int>(y - fin.y);
    for (int i = 1; i < kLast; ++i)
    {
        nodes_[static_cast<size_t>(i)].x += static_cast<double>(i * dx) / kLast;
        nodes_[static_cast<size_t>(i)].y += static_cast<double>(i * dy) / kLast;
    }
    fin.x = x;
    fin.y = y;
    atRest_ = false;
    asleep_ = false;
    drawnAsleep_ = false;
    MajEtendue();
}

void Cable::move(double dx, double dy)
{
    atRest_ = false;
    asleep_ = false;
    drawnAsleep_ = false;
    // The ends stay where they are, so the swing only bends the cable.
    for (int i = 1; i < kLast; ++i)
    {
        const double r = (i - kSwingMiddle) / kSwingSpread;
        const double f = 1.0 - r * r;
        nodes_[static_cast<size_t>(i)].x += f * dx;
        nodes_[static_cast<size_t>(i)].y += f * dy;
    }
}

int Cable::idle(std::int64_t now)
{
    if (physics_->atRest)
        return Repose(now);
    // 250 ms since the last idle gives 25 steps. 5 ms gives 0.5, which truncates to 0 and is
    // raised to 1. 2 s gives 200, which is capped at 100. The first idle after construction also
    // meets the cap, since lastTime_ starts at 0.
    const double ecoule = static_cast<double>(now - lastTime_) * kStepsPerMs;
    const int pas = static_cast<int>(std::clamp(std::trunc(ecoule), 1.0, static_cast<double>(kMaxSteps)));
    // The time is taken before the sleep test, so a cable that wakes does not step through the
    // whole time it slept.
    lastTime_ = now;
    // Still cables are most of an idle editor's time: steps that would
    // change nothing visible are not made.
    const Conditions conditions = Actuelles();
    if (asleep_ && conditions == sleptUnder_)
        return 0;
    for (int s = 0; s < pas; ++s)
        Pas(fingerImmunity_);
    // After stepping, hasChanged compares the nodes with what was drawn again.
    drawnAsleep_ = false;
    // Whether the cable sleeps is judged after the steps.
    asleep_ = Immobile();
    sleptUnder_ = conditions;
    return pas;
}

bool Cable::Conditions::operator==(const Conditions& o) const
{
    // Exact comparison of every field: any change at all, even a tiny one, wakes the cable.
    return gravity == o.gravity && airDamping == o.airDamping && springStrength == o.springStrength &&
           deltaTime == o.deltaTime && fingerActive == o.fingerActive && fingerX == o.fingerX &&
           fingerY == o.fingerY && fingerStrength == o.fingerStrength && fingerSize == o.fingerSize &&
           pers == o.pers && persX == o.persX && persY == o.persY && fingerImmunity == o.fingerImmunity;
}

Cable::Conditions Cable::Actuelles() const
{
    const Physics& ph = *physics_;
    // Aggregate initialisation, so the order must follow the declaration of Conditions.
    return {ph.gravity,      ph.airDamping,     ph.springStrength, ph.deltaTime, ph.fingerActive,
            ph.fingerX,      ph.fingerY,        ph.fingerStrength, ph.fingerSize, ph.pers,
            ph.persX,        ph.persY,          fingerImmunity_};
}

// Slow and barely pulled: a node at the turn of a swing is slow but pulled
// hard, so both are asked of every node.
bool Cable::Immobile() const
{
    for (const CableNode& n : nodes_)
    {
        // The pinned ends are skipped.
        if (!n.mobile)
            continue;
        if (std::abs(n.vx) > kSleepSpeed || std::abs(n.vy) > kSleepSpeed)
            return false;
        // Force times inverse mass is the acceleration each node last felt.
        if (std::abs(n.lastForceX * n.inverseMass) > kSleepPull || std::abs(n.lastForceY * n.inverseMass) > kSleepPull)
            return false;
    }
    return true;
}

// Out of the pointer's reach and at the final tension, so that where the
// cable comes to rest depends on its ends only.
int Cable::Repose(std::int64_t now)
{
    // Keeping the clock current means that when the physics leaves rest, the first idle does not
    // catch up on the whole pause.
    lastTime_ = now;
    // atRest_ is cleared only by setStartPos, setEndPos and move.
    if (atRest_)
        return 0;
    // The tension is set to its final value at once, so the 2000 steps below do not spend their
    // time easing toward it.
    tension_ = physics_->cableTension;
    PoseInitiale();
    // With finger immunity, the pointer has no effect on the resting shape.
    for (int s = 0; s < kStepsToRest; ++s)
        Pas(true);
    atRest_ = true;
    return kStepsToRest;
}

void Cable::Pas(bool fingerImmunity)
{
    const Physics& ph = *physics_;
    // Each step closes 0.1% of the gap. Going from 0.9 toward 1.0, the first step gives 0.9001,
    // and after 1000 steps about 0.037 of the gap is left.
    if (tension_ != ph.cableTension)
        tension_ += (ph.cableTension - tension_) * kTensionEase;
    // Velocities twice, then positions once per step: the default settings
    // are tuned for that rhythm.
    for (CableNode& n : nodes_)
        n.updateVelocity(ph, fingerImmunity);
    for (CableNode& n : nodes_)
        n.updateVelocity(ph, fingerImmunity);
    for (CableNode& n : nodes_)
        n.updatePosition(ph);
}

void Cable::draw(VSTGUI::CDrawContext* ctx)
{
    style_.draw(ctx, nodes_.data(), selected_, physics_->renderingQuality);
    // Remembers whether the cable was asleep when drawn, which lets hasChanged skip comparing its
    // nodes.
    drawnAsleep_ = asleep_;
}

void Cable::redraw(VSTGUI::CDrawContext* ctx)
{
    // Uses the points the style kept from the last draw; it reads no nodes.
    style_.redraw(ctx, selected_, physics_->renderingQuality);
}

bool Cable::isUsed(int x1, int y1, int x2, int y2) const
{
    const CableNode& a = nodes_[0];
    const CableNode& b = nodes_[kLast];
    // Exact comparison of the end coordinates with the integers given.
    return (a.x == x1 && a.y == y1 && b.x == x2 && b.y == y2) || (a.x == x2 && a.y == y2 && b.x == x1 && b.y == y1);
}

bool Cable::isInFrontOf(const Cable* b) const
{
    const auto& pa = style_.points();
    const auto& pb = b->style_.points();
    // Segments of 8 nodes start at 0, 8, 16 and 24. The last one ends at node 32, so nodes 33 to
    // 39 take no part in the comparison.
    for (int sa = 0; sa + kDepthSegment < kNodeCount; sa += kDepthSegment)
        for (int sb = 0; sb + kDepthSegment < kNodeCount; sb += kDepthSegment)
        {
            if (!BoitesSeTouchent(pa[static_cast<size_t>(sa)], pa[static_cast<size_t>(sa + kDepthSegment)],
                                  pb[static_cast<size_t>(sb)], pb[static_cast<size_t>(sb + kDepthSegment)]))
                continue;
            // The depth of a segment is the sum of its two end depths, each truncated to an
            // integer.
            const int za = static_cast<int>(node(sa).z) + static_cast<int>(node(sa + kDepthSegment).z);
            const int zb = static_cast<int>(b->node(sb).z) + static_cast<int>(b->node(sb + kDepthSegment).z);
            // The first overlapping pair of segments decides the order. A tie puts this cable in
            // front.
            return zb <= za;
        }
    // If no segments overlap, the longer cable is drawn in front.
    return span_ / kLast > b->span_ / kLast;
}
