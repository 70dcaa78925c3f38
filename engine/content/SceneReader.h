#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/content/ContentErrors.h"
#include "engine/content/ValueReader.h"

namespace engine {

class AssetRegistry;
class Component;
class GameObject;
class Scene;
class TemplateLibrary;
class Transform;

// Builds the objects of one scene or template file into a scene, without running any hook (the
// scene is Building or Templates; whoever owns it starts it). Objects are made first, with their
// components and template instances, and their fields are set afterwards, so a reference may name
// an object that comes later in the file. Every problem is reported to `errors` with the file, the
// object path and the field; what is bad is skipped or left at its default, never fatal.
class SceneReader final : public ReferenceResolver {
public:
    // Objects nested deeper than this in one file are reported and left out: building, starting
    // and destroying a hierarchy recurse through it, and no real scene comes near.
    static constexpr int MAX_DEPTH = 64;

    SceneReader(Scene& scene, std::string_view file, TemplateLibrary& templates, AssetRegistry& assets,
                ContentErrors& errors);
    ~SceneReader() override;

    // A scene file: {"kind": "scene", "base": "...", "overrides": {...}, "objects": [...]}. A base
    // is another scene file whose objects are built first, fields and all, so its references name
    // only its own objects; overrides change objects of the base by path, and the scene's own
    // objects follow. False when the document is not a scene at all; objects with errors still load.
    bool ReadScene(const nlohmann::json& document);
    // A template file: {"kind": "template", "root": {...}}. The root, or null.
    GameObject* ReadTemplate(const nlohmann::json& document);

    bool Resolve(const nlohmann::json& value, const FieldType& type, void* field, std::string& error) override;

private:
    // One object entry of the file, as built by the first pass.
    struct Built {
        const nlohmann::json* entry = nullptr;
        GameObject* object = nullptr;
        std::vector<Component*> components;  // Null where the entry named no usable type.
        std::string path;
        std::string templateFile;  // For an instance: the template it copies.
    };

    // An object of the base and the override written for it.
    struct BaseOverride {
        GameObject* target = nullptr;
        const nlohmann::json* values = nullptr;
        std::string site;
    };

    bool CheckKind(const nlohmann::json& document, std::string_view kind);
    void ReadBase(const nlohmann::json& base, std::string& baseFile);
    std::vector<BaseOverride> FindBaseOverrides(const nlohmann::json& overrides, const std::string& baseFile);
    void BuildObject(const nlohmann::json& entry, Transform* parent, const std::string& parentPath, int depth);
    GameObject& MakeObject(const nlohmann::json& entry, Transform* parent, const std::string& parentPath,
                           std::string& templateFile);
    void BuildComponents(const nlohmann::json& list, Built& built);
    void FillObject(const Built& built);
    void ReadProperties(const nlohmann::json& entry, GameObject& object, const ContentSite& site, bool isOverride);
    void ReadComponent(const nlohmann::json& entry, Component& component, const ContentSite& site);
    // The limits the component's class checks on its own fields (ComponentType::checkFields).
    void CheckFieldLimits(Component& component, const ContentSite& site);
    void ReadOverrides(const nlohmann::json& overrides, const Built& built);
    void ReadOverride(const nlohmann::json& values, GameObject& target, const ContentSite& site);
    GameObject* FindReferenced(const nlohmann::json& value, std::string_view& componentName, std::string& error);

    Scene& _scene;
    std::string _file;
    TemplateLibrary& _templates;
    AssetRegistry& _assets;
    ContentErrors& _errors;
    ValueReader _values;
    std::vector<Built> _built;
    // The files being read into this scene, bases first: a base naming one of them is a loop.
    std::vector<std::string> _sceneChain;
};

}  // namespace engine
