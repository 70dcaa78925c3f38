#pragma once

#include <functional>

#include "engine/core/Color.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "game/core/Singleton.h"

// The full-screen fade that covers every scene change: each level scene opens with a fade from
// black (from `startFadeColor` at the first scene of the run), and each level change ends with a
// fade to black. Fades run on real time.
class ScreenFader : public Singleton<ScreenFader> {
    QUIVER_COMPONENT(ScreenFader)

public:
    static void Reflect(auto& type) {
        type.Field("backgroundImage", &ScreenFader::backgroundImage)
            .Field("startFadeColor", &ScreenFader::startFadeColor)
            .Field("defaultColor", &ScreenFader::defaultColor)
            .Field("fadeDuration", &ScreenFader::fadeDuration);
    }

    // Fades to opaque, then calls `endFade`.
    void FadeIn(std::function<void()> endFade);

protected:
    void Awake() override;

private:
    void FadeOut();

    engine::Ref<engine::Image> backgroundImage;
    engine::Color startFadeColor{0.0f, 0.0f, 0.0f, 1.0f};
    engine::Color defaultColor{0.0f, 0.0f, 0.0f, 1.0f};
    float fadeDuration = 0.25f;
    // Whether no fader has woken yet in this run of the app.
    static inline bool _isFirstFade = true;
};
