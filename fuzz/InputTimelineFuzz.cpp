// Feeds arbitrary bytes to the scripted-input reader, then plays whatever timeline it accepts
// frame by frame: a bad file must only ever give an error naming it.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/input/InputTimeline.h"
#include "fuzz/FuzzContent.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    auto timeline = engine::InputTimeline::Parse(fuzz::Text(data, size), "Fuzz.json", error);
    if (!timeline) {
        if (error.rfind("Fuzz.json: ", 0) != 0) {
            std::abort();  // Every error names the file.
        }
        return 0;
    }
    static std::vector<engine::InputEvent> events;
    for (int64_t frame = 1; frame <= 600 && !timeline->Finished(); ++frame) {
        events.clear();
        timeline->Collect(frame, static_cast<double>(frame) / 60.0, {540.0f, 960.0f}, events);
    }
    return 0;
}
