#pragma once

#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/MultipierBonusData.h"

// A multiplier bar: a pointer sweeps back and forth along `_pointerRange` (anchored x of
// `_pointer`) at `_speed` units per real second over zones that each give a multiplier; stopping
// it reports the multiplier under the pointer. Outside every zone the multiplier is 1.
class MultiplierBonusPanel : public engine::Component {
    QUIVER_COMPONENT(MultiplierBonusPanel)

public:
    static void Reflect(auto& type) {
        type.Field("_pointer", &MultiplierBonusPanel::_pointer)
            .Field("_pointerRange", &MultiplierBonusPanel::_pointerRange)
            .Field("_speed", &MultiplierBonusPanel::_speed)
            .Field("_bonusData", &MultiplierBonusPanel::_bonusData)
            .Field("_startOnEnable", &MultiplierBonusPanel::_startOnEnable);
    }

    engine::Event<float> OnChangeMultiplyValue;
    engine::Event<float> OnGetFinalMultiplyValue;

    void StartMove();
    // Stops the pointer where it is and reports the final multiplier.
    void StopMove();
    bool IsMoving() const { return _moving; }

    // Clamps `changed` into the bar and trims the zones it now overlaps, each towards the side
    // where the middle of it lies; a zone left with no length keeps a point.
    void RecalculateRanges(MultipierBonusData& changed);
    float MultiplierAt(float position) const;
    float CurrentMultiplier() const { return _current; }
    float PointerPosition() const { return _position; }
    glm::vec2 PointerRange() const { return _pointerRange; }
    std::vector<MultipierBonusData>& BonusData() { return _bonusData; }

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    void MoveTo(float position);

    engine::Ref<engine::RectTransform> _pointer;
    glm::vec2 _pointerRange{-300.0f, 300.0f};
    float _speed = 600.0f;
    std::vector<MultipierBonusData> _bonusData;
    bool _startOnEnable = false;
    bool _moving = false;
    float _position = 0.0f;
    float _direction = 1.0f;
    float _current = 1.0f;
};
