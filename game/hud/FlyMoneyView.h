#pragma once

#include <memory>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/Text.h"
#include "game/screens/CanvasGroupBased.h"

// A money counter that shows money added as a burst of coins: up to `maxSpawnCoinCount` coin
// pictures pop up around `spawnCoinParent`, fly to `coinEndFlyPoint`, and each landing counts
// its share up on the counter. Coins are pooled and the pool grows when bursts overlap.
class FlyMoneyView : public engine::Component {
    QUIVER_COMPONENT(FlyMoneyView)

public:
    static void Reflect(auto& type) {
        type.Field("viewMoneyText", &FlyMoneyView::viewMoneyText)
            .Field("coinEndFlyPoint", &FlyMoneyView::coinEndFlyPoint)
            .Field("coinPrefab", &FlyMoneyView::coinPrefab)
            .Field("spawnCoinParent", &FlyMoneyView::spawnCoinParent)
            .Field("activateWithWindow", &FlyMoneyView::activateWithWindow)
            .Field("canvasGroupBased", &FlyMoneyView::canvasGroupBased)
            .Field("maxSpawnCoinCount", &FlyMoneyView::maxSpawnCoinCount)
            .Field("minAddedMoneyValuePerCoin", &FlyMoneyView::minAddedMoneyValuePerCoin)
            .Field("randomSpawnXOffset", &FlyMoneyView::randomSpawnXOffset)
            .Field("randomSpawnYOffset", &FlyMoneyView::randomSpawnYOffset);
    }

    // How a burst splits `value`: `count` coins of `share` each, the last one carrying
    // `lastShare` so that the shares add up to the value. No coins for 0 or less.
    struct Shares {
        int count = 0;
        int share = 0;
        int lastShare = 0;
    };
    static Shares SplitIntoCoins(int value, int maxCoins, int minValuePerCoin);

    void AnimatedFlyCoin(int value);
    void SetActive(bool value);
    void InitPool();

    int CurrentMoneyViewValue() const { return _currentMoneyViewValue; }
    size_t IdleCoins() const { return _coins.size(); }
    size_t AllCoins() const { return _allCoins; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Burst {
        std::vector<engine::Ref<engine::Transform>> coins;
        int landed = 0;
    };

    engine::Transform* TakeCoin();
    engine::Transform& MakeCoin();
    void Land(Burst& burst, size_t index, int share);
    void WriteValue();

    engine::Ref<engine::Text> viewMoneyText;
    engine::Ref<engine::Transform> coinEndFlyPoint;
    engine::Ref<engine::Transform> coinPrefab;
    engine::Ref<engine::Transform> spawnCoinParent;
    bool activateWithWindow = false;
    engine::Ref<CanvasGroupBased> canvasGroupBased;
    int maxSpawnCoinCount = 15;
    int minAddedMoneyValuePerCoin = 10;
    glm::vec2 randomSpawnXOffset{-100.0f, 100.0f};
    glm::vec2 randomSpawnYOffset{-100.0f, 100.0f};
    std::vector<engine::Ref<engine::Transform>> _coins;
    int _currentMoneyViewValue = 0;
    size_t _allCoins = 0;
    engine::Sequence _endPointBounce;
    // Bursts in flight; each is dropped when its last coin lands.
    std::vector<std::unique_ptr<Burst>> _bursts;
};
