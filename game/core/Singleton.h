#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObjects.h"

// Marks a singleton type whose object, when Singleton has to create it, survives scene loads.
class IDestroyOnLoad {
public:
    virtual ~IDestroyOnLoad() = default;
};

// Base of the components a scene holds one of (GameLoop, LoadSystem, WaveController, ...).
// Instance finds the scene's copy, or makes one on an object named "[SINGLETON]<type>". It never
// destroys a second copy and never forgets the one it found: once that is destroyed (a scene
// load) the next read finds the new scene's copy.
template <typename T>
class Singleton : public engine::Component {
public:
    static T* Instance() {
        if (!_instance) {
            engine::Engine& engine = engine::Engine::Current();
            _instance = engine.Scenes().FindFirstObjectOfType<T>();
            if (!_instance) {
                engine::GameObject& object = engine::CreateGameObject("[SINGLETON]" + std::string(T::TypeName));
                _instance = &object.template AddComponent<T>();
                if constexpr (std::is_base_of_v<IDestroyOnLoad, T>) {
                    engine::DontDestroyOnLoad(object);
                }
            }
        }
        _isInitialize = true;
        return _instance.Get();
    }

    // The scene's copy, or null: for callers that must not conjure one (a level without a hero has
    // no hero to tell anything).
    static T* Existing() {
        if (!_instance && engine::Engine::Exists()) {
            _instance = engine::Engine::Current().Scenes().FindFirstObjectOfType<T>();
        }
        return _instance.Get();
    }

    static bool IsInitialize() { return _isInitialize; }

private:
    static inline engine::Ref<T> _instance;
    static inline bool _isInitialize = false;
};
