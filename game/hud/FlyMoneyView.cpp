/*
 * Turns each addition to the money balance into a burst of coins and raises the shown number as
 * they land. OnEnable copies the balance and subscribes to additions; AnimatedFlyCoin then splits
 * the amount, takes coins from the pool and gives each one a timeline ending in Land. The shown
 * number trails the balance while coins are in the air. Coins return to the pool together, when
 * the last of their burst lands.
 */
#include "game/hud/FlyMoneyView.h"

#include <algorithm>
#include <cassert>
#include <charconv>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObjects.h"
#include "engine/tween/TransformTween.h"
#include "game/core/MoneyHandler.h"
#include "game/hud/MoneyView.h"
#include "game/services/MyVibration.h"

// Rounds the number of coins up, then caps it. With 10 per coin and at most 15 coins, 95 gives 10
// coins: nine of 9 and a last one of 14. 1000 would want 100 coins, so it gets 15: fourteen of 66
// and a last one of 76. A coin stands for at least 1, so there are never more coins than money and
// no share is 0.
FlyMoneyView::Shares FlyMoneyView::SplitIntoCoins(int value, int maxCoins, int minValuePerCoin) {
    Shares shares;
    if (value <= 0 || maxCoins <= 0) {
        return shares;
    }
    const double perCoin = static_cast<double>(std::max(1, minValuePerCoin));
    const double wanted = std::ceil(static_cast<double>(value) / perCoin);
    shares.count = static_cast<int>(std::min(static_cast<double>(maxCoins), wanted));
    shares.share = value / shares.count;
    shares.lastShare = value - shares.share * (shares.count - 1);
    return shares;
}

void FlyMoneyView::Awake() {
    InitPool();
    if (activateWithWindow) {
        if (CanvasGroupBased* panel = canvasGroupBased.Get()) {
            // Subscribed here and not in OnEnable, because the object is switched off just below
            // and needs this event to be switched on again.
            panel->OnEnableAll.Subscribe<&FlyMoneyView::SetActive>(this);
        }
        GetGameObject().SetActive(false);
    }
}

void FlyMoneyView::InitPool() {
    for (int i = 0; i < maxSpawnCoinCount; ++i) {
        engine::Transform& coin = MakeCoin();
        coin.GetGameObject().SetActive(false);
        _coins.emplace_back(&coin);
    }
}

engine::Transform& FlyMoneyView::MakeCoin() {
    const engine::Transform* original = coinPrefab.Get();
    assert(original != nullptr && "FlyMoneyView needs its coinPrefab (the content check asks for it)");
    engine::GameObject& copy = engine::Instantiate(original->GetGameObject(), spawnCoinParent.Get());
    ++_allCoins;
    return copy.GetTransform();
}

// Takes idle coins from the back, dropping those destroyed meanwhile, and makes a new one when
// none is left. The new coin joins the pool when its burst ends, which is how the pool grows.
engine::Transform* FlyMoneyView::TakeCoin() {
    while (!_coins.empty()) {
        engine::Ref<engine::Transform> coin = _coins.back();
        _coins.pop_back();
        if (coin.Get() != nullptr) {
            return coin.Get();
        }
    }
    return &MakeCoin();
}

void FlyMoneyView::OnEnable() {
    // Starting from the balance takes in whatever was added while the counter was disabled and not
    // listening.
    _currentMoneyViewValue = MoneyHandler::MoneyData().Value();
    WriteValue();
    MoneyHandler::OnValueAdded.Subscribe<&FlyMoneyView::AnimatedFlyCoin>(this);
}

void FlyMoneyView::OnDisable() {
    MoneyHandler::OnValueAdded.Unsubscribe<&FlyMoneyView::AnimatedFlyCoin>(this);
}

void FlyMoneyView::SetActive(bool value) {
    GetGameObject().SetActive(value);
}

void FlyMoneyView::WriteValue() {
    engine::Text* text = viewMoneyText.Get();
    if (text == nullptr) {
        return;
    }
    // An int needs at most 11 characters with its sign. to_chars writes no terminating zero, so
    // the length is passed along.
    char digits[16];
    const auto result = std::to_chars(digits, digits + sizeof(digits), _currentMoneyViewValue);
    text->SetText(std::string_view(digits, static_cast<size_t>(result.ptr - digits)));
}

void FlyMoneyView::AnimatedFlyCoin(int value) {
    const Shares shares = SplitIntoCoins(value, maxSpawnCoinCount, minAddedMoneyValuePerCoin);
    if (shares.count == 0 || coinPrefab.Get() == nullptr) {
        return;
    }
    const engine::Transform* end = coinEndFlyPoint.Get();
    const glm::vec3 target = end != nullptr ? end->Position() : GetGameObject().GetTransform().Position();
    engine::Random& random = GetEngine().Rng();
    // Each burst has its own heap allocation, so the pointer held by the landing callbacks stays
    // valid when another burst makes the vector grow.
    Burst& burst = *_bursts.emplace_back(std::make_unique<Burst>());
    burst.coins.reserve(static_cast<size_t>(shares.count));
    for (int i = 0; i < shares.count; ++i) {
        engine::Transform& coin = *TakeCoin();
        burst.coins.emplace_back(&coin);
        coin.GetGameObject().SetActive(true);
        // At zero scale the coin stays unseen through its random wait. Resetting the local
        // position first makes the random offset count from the parent, not from where the coin
        // last landed.
        coin.SetLocalScale(glm::vec3(0.0f));
        coin.SetLocalPosition(glm::vec3(0.0f));
        const float x = random.Range(randomSpawnXOffset.x, randomSpawnXOffset.y);
        const float y = random.Range(randomSpawnYOffset.x, randomSpawnYOffset.y);
        coin.SetPosition(coin.Position() + glm::vec3(x, y, 0.0f));
        const int share = i == shares.count - 1 ? shares.lastShare : shares.share;
        const size_t index = static_cast<size_t>(i);
        engine::Sequence fly = engine::Sequence::Create();
        // The move runs alongside the pop-up, so a coin lands after its wait plus 0.6 s, between
        // 0.7 and 1.0 s from the start. The random wait is what spreads the landings out.
        fly.AppendInterval(random.Range(0.1f, 0.4f))
            .Append(engine::TransformTween::Scale(coin, 1.0f, 0.2f).SetEase(engine::Ease::OutCirc))
            .Join(engine::TransformTween::Move(coin, target, 0.6f).SetEase(engine::Ease::InBack));
        fly.SetTarget(coin.GetGameObject());
        fly.OnComplete([this, burst = &burst, index, share] { Land(*burst, index, share); });
    }
}

void FlyMoneyView::Land(Burst& burst, size_t index, int share) {
    // A coin destroyed in flight skips only the shrinking; its share is still counted, so the
    // burst adds up to the full value.
    if (engine::Transform* coin = burst.coins[index].Get()) {
        const engine::Ref<engine::GameObject> object = &coin->GetGameObject();
        engine::TransformTween::Scale(*coin, 0.0f, 0.2f).SetEase(engine::Ease::InCirc).OnComplete([object] {
            if (engine::GameObject* landed = object.Get()) {
                landed->SetActive(false);
            }
        });
    }
    _currentMoneyViewValue += share;
    WriteValue();
    if (engine::Transform* end = coinEndFlyPoint.Get()) {
        MoneyView::Bounce(*end, _endPointBounce);
    }
    MyVibration::Haptic(MyHapticTypes::LightImpact);
    if (++burst.landed < static_cast<int>(burst.coins.size())) {
        return;
    }
    for (const engine::Ref<engine::Transform>& each : burst.coins) {
        if (engine::Transform* coin = each.Get()) {
            // Coins that landed shortly before may still be shrinking. Their tweens have to end
            // before the coins are pooled, or a late completion could switch off a coin already
            // flying in another burst.
            engine::Tween::KillAll(coin->GetGameObject());
            coin->GetGameObject().SetActive(false);
            coin->SetLocalPosition(glm::vec3(0.0f));
            _coins.push_back(each);
        }
    }
    // Callbacks of this burst's tweens are done; dropping it here is safe.
    std::erase_if(_bursts, [&burst](const std::unique_ptr<Burst>& each) { return each.get() == &burst; });
}
