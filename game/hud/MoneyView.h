#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/Text.h"

// The money counter: the stored balance in `viewMoneyText`, and the coin icon bouncing whenever
// the balance changes.
class MoneyView : public engine::Component {
    QUIVER_COMPONENT(MoneyView)

public:
    static void Reflect(auto& type) {
        type.Field("viewMoneyText", &MoneyView::viewMoneyText).Field("coinIcon", &MoneyView::coinIcon);
    }

    static constexpr float BOUNCE_SCALE = 1.15f;

    // Stops a running bounce of `icon` and plays a new one (up over 0.1 s, back over 0.3 s, game
    // time); the money views share it.
    static engine::Sequence Bounce(engine::Transform& icon, engine::Sequence& running);

    void RefreshMoneyView(int value);
    int CurrentMoneyView() const { return _currentMoneyView; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Ref<engine::Text> viewMoneyText;
    engine::Ref<engine::Transform> coinIcon;
    int _currentMoneyView = 0;
    engine::Sequence _addCoinSequence;
};
