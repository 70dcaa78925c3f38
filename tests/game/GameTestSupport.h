#pragma once

#include <cassert>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Component.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Engine.h"
#include "engine/core/FieldType.h"
#include "engine/core/FrameClock.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"

namespace game::test {

// Sets a designer field by its name, as content does (fields are private to their component).
// T must be the field's own type (a list of the field's allocator, too).
template <typename T>
void Set(engine::Component& component, const char* field, const T& value) {
    const engine::ComponentType& type = component.Type();
    const engine::Field* found = type.FindField(field);
    assert(found != nullptr && found->type == &engine::FieldTypeOf<T>() && "Set: no such field, or not of this type");
    *static_cast<T*>(found->Address(type.FieldOwner(component))) = value;
}

// An engine with an in-memory trace, for game tests that read what happened.
class TracedEngine {
public:
    explicit TracedEngine(std::unique_ptr<engine::FrameClock> clock = nullptr) : engine(std::move(clock)) {
        engine::Log::SetQuiet(true);
        engine::Trace::KeepInMemory(true);
        engine::Trace::ClearLines();
    }
    ~TracedEngine() {
        engine::Trace::KeepInMemory(false);
        engine::Log::SetQuiet(false);
    }

    // The trace lines of one source, parsed, in order.
    std::vector<nlohmann::json> Lines(const std::string& source) const {
        std::vector<nlohmann::json> result;
        for (const std::string& line : engine::Trace::Lines()) {
            nlohmann::json parsed = engine::Trace::Parse(line);
            if (parsed.is_object() && parsed.value("source", "") == source) {
                result.push_back(std::move(parsed));
            }
        }
        return result;
    }
    std::vector<std::string> Events(const std::string& source) const {
        std::vector<std::string> result;
        for (const nlohmann::json& line : Lines(source)) {
            result.push_back(line.value("event", ""));
        }
        return result;
    }

    engine::Engine engine;
};

}  // namespace game::test
