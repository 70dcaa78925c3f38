#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "engine/core/Log.h"
#include "engine/store/KeyValueStore.h"

// A value saved in the key-value store under "DataValue " + SaveKey. It is read from the store on
// the first read of Value and written back only by Save; writing Value changes memory and raises
// OnChangeValue.
template <typename T>
class DataValueSavable {
public:
    explicit DataValueSavable(std::string saveKey) : SaveKey(std::move(saveKey)) {}
    virtual ~DataValueSavable() = default;

    DataValueSavable(const DataValueSavable&) = delete;
    DataValueSavable& operator=(const DataValueSavable&) = delete;

    const T& Value() {
        if (!_isLoaded) {
            Load();
        }
        return _value;
    }
    void SetValue(T value) {
        _value = std::move(value);
        OnChangeValue.Raise(_value);
    }

    virtual void Load() { _isLoaded = true; }
    virtual void Save() {}

    std::string StoreKey() const { return "DataValue " + SaveKey; }

    engine::Event<const T&> OnChangeValue;
    const std::string SaveKey;

protected:
    static engine::KeyValueStore& Store() { return engine::Engine::Current().Store(); }

    T _value{};
    bool _isLoaded = false;
};

class IntDataValueSavable final : public DataValueSavable<int> {
public:
    using DataValueSavable::DataValueSavable;

    void Load() override {
        DataValueSavable::Load();
        // A number too large for an int (a newer version's, or a damaged one) reads as absent
        // rather than cut short, and stays stored until Save.
        const std::optional<int64_t> stored = Store().FindInt(StoreKey());
        const bool fits = stored.has_value() && *stored >= std::numeric_limits<int>::min() &&
                          *stored <= std::numeric_limits<int>::max();
        if (stored.has_value() && !fits) {
            engine::Log::Warning("saved value \"{}\" holds {}, which does not fit an int; it reads as 0", StoreKey(),
                                 *stored);
        }
        _value = fits ? static_cast<int>(*stored) : 0;
    }
    void Save() override { Store().SetInt(StoreKey(), _value); }
};

class FloatDataValueSavable final : public DataValueSavable<float> {
public:
    using DataValueSavable::DataValueSavable;

    void Load() override {
        DataValueSavable::Load();
        _value = static_cast<float>(Store().GetFloat(StoreKey(), 0.0));
    }
    void Save() override { Store().SetFloat(StoreKey(), _value); }
};

class StringDataValueSavable final : public DataValueSavable<std::string> {
public:
    using DataValueSavable::DataValueSavable;

    void Load() override {
        DataValueSavable::Load();
        _value = Store().GetString(StoreKey(), "");
    }
    void Save() override { Store().SetString(StoreKey(), _value); }
};
