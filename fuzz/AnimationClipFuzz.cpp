// Feeds arbitrary bytes to the animation clip reader, then samples whatever clip it accepts over
// and past its length: a clip that loads must play without a crash or a sanitizer report.

#include <cstddef>
#include <cstdint>

#include <nlohmann/json.hpp>

#include "engine/animation/AnimationClip.h"
#include "engine/content/ContentErrors.h"
#include "engine/content/JsonFile.h"
#include "fuzz/FuzzContent.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::ContentErrors errors;
    const auto document = engine::JsonFile::Parse("Fuzz.json", fuzz::Text(data, size), errors);
    if (!document) {
        return 0;
    }
    const auto clip = engine::AnimationClip::FromJson(*document, "Fuzz.json", errors);
    if (clip) {
        constexpr double TIMES[] = {-1.0, 0.0, 0.25, 0.5, 1.0, 2.5, 1e9};
        for (double stateTime : TIMES) {
            const float time = clip->ClipTime(stateTime * clip->Length());
            for (size_t bone = 0; bone < clip->Bones().size(); ++bone) {
                engine::BonePose pose;
                (void)clip->Sample(bone, time, pose);
            }
        }
    }
    for (const engine::ContentError& error : errors.All()) {
        (void)error.Format();
    }
    return 0;
}
