#pragma once
#include <array>
#include <cstdint>

#include "CColor.h"
#include "CRect.h"
#include "CableNode.h"
#include "CableStyle.h"

class ACableInput;
class Physics;
namespace VSTGUI
{
class CDrawContext;
}

// One drawn patch cable: a chain of point masses hanging between two jacks,
// its two end nodes fixed, stepped with the millisecond clock and drawn in
// the colour of the module it comes from.
class Cable
{
public:
    static constexpr int kNodeCount = 40;
    static constexpr int kThickness = 5;
    // One step per 10 ms of elapsed time, at least one and at most 100 per
    // idle, so that a long pause does not freeze the editor.
    static constexpr double kStepsPerMs = 0.1;
    static constexpr int kMaxSteps = 100;
    // Depth of the middle node; the ends lie at depth 0.
    static constexpr double kSag = 50.0;
    static constexpr double kStartTension = 0.9;
    static constexpr double kTensionEase = 0.001;
    // Steps that damp a cable's motion below a pixel's worth.
    static constexpr int kStepsToRest = 2000;
    // Nodes per segment of the depth comparison.
    static constexpr int kDepthSegment = 8;
    // A cable whose every node moves and is pulled less than this (in the
    // simulation's units: pixels per unit of time, and per unit squared)
    // lies within a hundredth of a pixel of its resting shape: it stops
    // stepping until an end moves or a setting, the pointer included,
    // changes.
    static constexpr double kSleepSpeed = 0.01;
    static constexpr double kSleepPull = 0.01;

    // Colour classes of the modules cables leave from.
    static constexpr int kFlavorOscillator = 1;
    static constexpr int kFlavorFilter = 2;
    static constexpr int kFlavorEnvelope = 3;
    static constexpr int kFlavorVca = 4;
    static constexpr int kFlavorOther = 5;
    static constexpr VSTGUI::CColor color_oscillator{255, 192, 160, 255};
    static constexpr VSTGUI::CColor color_filter{224, 208, 160, 255};
    static constexpr VSTGUI::CColor color_envelope{192, 224, 192, 255};
    static constexpr VSTGUI::CColor color_vca{160, 192, 224, 255};
    static constexpr VSTGUI::CColor color_other{224, 224, 224, 255};

    // A straight line from (x1, y1) to (x2, y2); it sags into place from
    // there. userData is the input jack at the first end, null for a cable
    // dragged from an output.
    Cable(double x1, double y1, double x2, double y2, Physics* physics, ACableInput* userData);
    Cable(const Cable&) = delete;
    Cable& operator=(const Cable&) = delete;

    void setFlavor(int flavor);
    int getFlavor() const { return flavor_; }
    void setStartPos(int x, int y);
    // The dragged end: the inner nodes follow in proportion.
    void setEndPos(int x, int y);
    // Swings the inner nodes, most in the middle; the ends stay.
    void move(double dx, double dy);
    // Steps the simulation up to now; answers the number of steps made.
    int idle(std::int64_t now);
    // Still, and left so until something that moves it changes.
    bool isAsleep() const { return asleep_; }
    void draw(VSTGUI::CDrawContext* ctx);
    // Draws the cable where it was drawn last, whatever it did since.
    void redraw(VSTGUI::CDrawContext* ctx);
    bool mouseOver(int x, int y) const { return style_.mouseOver(x, y); }
    bool intersects(const VSTGUI::CRect& area) const { return style_.intersects(area); }
    void getRange(VSTGUI::CRect& range) const { style_.getRange(range); }
    // A cable drawn while asleep has not changed since: its nodes are not
    // compared with what was drawn.
    bool hasChanged() const { return !drawnAsleep_ && style_.hasChanged(nodes_.data()); }
    // Whether the cable runs from (x1, y1) to (x2, y2), either way round.
    bool isUsed(int x1, int y1, int x2, int y2) const;
    void setUsed(bool used) { used_ = used; }
    void unused() { used_ = false; }
    bool isUnused() const { return !used_; }
    void setFingerImmunity(bool immune) { fingerImmunity_ = immune; }
    bool hasFingerImmunity() const { return fingerImmunity_; }
    void setSelected(bool selected) { selected_ = selected; }
    bool isSelected() const { return selected_; }
    // Whether this cable should be drawn over b, from their last drawn points.
    bool isInFrontOf(const Cable* b) const;

    ACableInput* getUserData() const { return userData_; }
    void setUserData(ACableInput* userData) { userData_ = userData; }
    const CableNode& node(int i) const { return nodes_[static_cast<size_t>(i)]; }
    CableNode& node(int i) { return nodes_[static_cast<size_t>(i)]; }
    const CableStyle& style() const { return style_; }
    double getSpan() const { return span_; }
    double getTension() const { return tension_; }

private:
    // What the simulation reads besides the nodes: a sleeping cable wakes
    // when any of it differs from what it fell asleep under.
    struct Conditions
    {
        double gravity, airDamping, springStrength, deltaTime;
        bool fingerActive;
        double fingerX, fingerY, fingerStrength, fingerSize, pers, persX, persY;
        bool fingerImmunity;
        bool operator==(const Conditions& o) const;
    };

    Conditions Actuelles() const;
    bool Immobile() const;
    void MajEtendue();
    void Pas(bool fingerImmunity);
    int Repose(std::int64_t now);
    void PoseInitiale();

    ACableInput* userData_;
    std::int64_t lastTime_ = 0;
    bool used_ = true;
    std::array<CableNode, kNodeCount> nodes_;
    CableStyle style_{kThickness, kNodeCount};
    Physics* physics_;
    bool fingerImmunity_ = false;
    bool atRest_ = false; // with the physics at rest: no step until moved
    bool asleep_ = false;
    bool drawnAsleep_ = false;
    Conditions sleptUnder_{};
    double tension_ = kStartTension;
    double span_ = 0.0;
    int flavor_ = 0;
    bool selected_ = false;
};
