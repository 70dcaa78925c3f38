// Feeds arbitrary bytes to the animator controller reader and checks whatever it accepts: a bad
// controller must only ever give errors. Every clip name except "missing" resolves to one small
// clip, so states and transitions are read past their clip lookups.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimatorController.h"
#include "engine/content/ContentErrors.h"
#include "engine/content/JsonFile.h"
#include "fuzz/FuzzContent.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const auto clip = [] {
        auto made = std::make_shared<engine::AnimationClip>("Idle", 1.0f, true);
        made->AddPositionKey("Hips", 0.0f, glm::vec3(0.0f));
        return std::shared_ptr<const engine::AnimationClip>(made);
    }();
    engine::ContentErrors errors;
    const auto document = engine::JsonFile::Parse("Fuzz.json", fuzz::Text(data, size), errors);
    if (!document) {
        return 0;
    }
    const engine::AnimationClip::Resolver resolve = [](std::string_view name) {
        return name == "missing" ? nullptr : clip;
    };
    const auto controller = engine::AnimatorController::FromJson(*document, "Fuzz.json", resolve, errors);
    if (controller) {
        (void)controller->Validate("Fuzz.json", errors);
    }
    for (const engine::ContentError& error : errors.All()) {
        (void)error.Format();
    }
    return 0;
}
