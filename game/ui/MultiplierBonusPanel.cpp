/*
 * Moves the bar's pointer, finds the zone under it and keeps the zones from overlapping one that
 * was edited. Update computes a bounced position and passes it to MoveTo, which raises an event
 * only when the multiplier changes. A zone's Recalculate reaches the panel through the reference
 * that Awake gives it, so it does nothing before then.
 */
#include "game/ui/MultiplierBonusPanel.h"

#include <algorithm>

#include "engine/core/Engine.h"

void MultipierBonusData::Init(MultiplierBonusPanel& panel) {
    multiplierBonusPanel = &panel;
    globalRange = panel.PointerRange();
}

void MultipierBonusData::Recalculate() {
    if (MultiplierBonusPanel* panel = multiplierBonusPanel.Get()) {
        panel->RecalculateRanges(*this);
    }
}

void MultiplierBonusPanel::Awake() {
    for (MultipierBonusData& zone : _bonusData) {
        zone.Init(*this);
    }
    _position = _pointerRange.x;
    // Set without raising OnChangeMultiplyValue; a listener that needs the starting value reads
    // CurrentMultiplier.
    _current = MultiplierAt(_position);
}

void MultiplierBonusPanel::OnEnable() {
    if (_startOnEnable) {
        StartMove();
    }
}

void MultiplierBonusPanel::StartMove() {
    _moving = true;
}

void MultiplierBonusPanel::StopMove() {
    // A second stop returns here, so each run reports its final value once.
    if (!_moving) {
        return;
    }
    _moving = false;
    OnGetFinalMultiplyValue.Raise(_current);
}

void MultiplierBonusPanel::Update() {
    if (!_moving) {
        return;
    }
    // The range may be entered in either order.
    const float low = std::min(_pointerRange.x, _pointerRange.y);
    const float high = std::max(_pointerRange.x, _pointerRange.y);
    float next = _position + _direction * _speed * GetEngine().GetTime().UnscaledDeltaTime();
    // Bounce off the ends; a step longer than the bar still ends inside it.
    for (int bounce = 0; bounce < 4 && (next > high || next < low); ++bounce) {
        if (next > high) {
            // Mirrors the overshoot: with the end at 300, a step to 310 lands on 290 and turns
            // back.
            next = high - (next - high);
            _direction = -1.0f;
        } else {
            next = low + (low - next);
            _direction = 1.0f;
        }
    }
    // Catches a step still outside after four bounces.
    MoveTo(std::clamp(next, low, high));
}

void MultiplierBonusPanel::MoveTo(float position) {
    _position = position;
    if (engine::RectTransform* pointer = _pointer.Get()) {
        pointer->SetAnchoredPosition({position, pointer->AnchoredPosition().y});
    }
    const float multiplier = MultiplierAt(position);
    // Exact comparison works because both values are copied from a zone or are the constant 1.
    if (multiplier != _current) {
        _current = multiplier;
        OnChangeMultiplyValue.Raise(multiplier);
    }
}

float MultiplierBonusPanel::MultiplierAt(float position) const {
    // Zones include both ends, so where two touch, the earlier in the list wins.
    for (const MultipierBonusData& zone : _bonusData) {
        if (zone.Contains(position)) {
            return zone.MultiplyScoreValue();
        }
    }
    return 1.0f;
}

void MultiplierBonusPanel::RecalculateRanges(MultipierBonusData& changed) {
    const float low = std::min(_pointerRange.x, _pointerRange.y);
    const float high = std::max(_pointerRange.x, _pointerRange.y);
    glm::vec2 range = changed.MinMaxOffset();
    range = {std::clamp(std::min(range.x, range.y), low, high), std::clamp(std::max(range.x, range.y), low, high)};
    changed.ChangeOffset(range);
    for (MultipierBonusData& zone : _bonusData) {
        // Compared by address, so `changed` must be an element of `_bonusData`, not a copy.
        if (&zone == &changed) {
            continue;
        }
        glm::vec2 other = zone.MinMaxOffset();
        if (other.y < range.x || other.x > range.y) {
            continue;
        }
        const float middle = 0.5f * (other.x + other.y);
        // With the changed zone at 0 to 100, one at 80 to 160 has its middle at 120, beyond 50,
        // and becomes 100 to 160.
        if (middle < 0.5f * (range.x + range.y)) {
            other = {std::min(other.x, range.x), range.x};
        } else {
            other = {range.y, std::max(other.y, range.y)};
        }
        zone.ChangeOffset(other);
    }
}
