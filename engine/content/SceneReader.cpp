/*
 * Turns a parsed scene or template document into unstarted objects in a Scene. ReadScene and
 * ReadTemplate drive two passes over the shared list _built: BuildObject recurses through the
 * entries and records each object it makes, then FillObject walks the list to set properties and
 * component fields. Field values go through _values, which comes back to Resolve when one refers
 * to an object. A base scene is read by a nested reader into the same Scene before the objects of
 * the scene that names it. _built points into the JSON and is not cleared, so a reader serves one
 * document, which must outlive the read.
 */
#include "engine/content/SceneReader.h"

#include <algorithm>
#include <array>
#include <filesystem>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/content/AssetRegistry.h"
#include "engine/content/JsonFile.h"
#include "engine/content/TemplateLibrary.h"
#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObjects.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {

using nlohmann::json;

// FillObject reports any key outside this list, so a new object key has to be added here as well
// as handled. A key listed here but read nowhere would be accepted in silence.
constexpr std::array<std::string_view, 11> OBJECT_KEYS = {
    "name", "tag", "layer", "active", "position", "rotation", "scale", "components", "children", "template", "overrides"};
// name, children, template and overrides are absent, so an override can neither rename its target
// nor add objects under it. components is listed because ReadOverride handles it after
// ReadProperties has checked the keys.
constexpr std::array<std::string_view, 7> OVERRIDE_KEYS = {"tag", "layer", "active", "position", "rotation", "scale",
                                                           "components"};
constexpr std::string_view TRANSFORM_NOT_A_COMPONENT =
    "Transform is not a component here: write position, rotation and scale on the object";
// ReadComponent accepts type but does nothing with it: for an entry of a component list,
// BuildComponents has already used it to make the component.
constexpr std::array<std::string_view, 3> COMPONENT_KEYS = {"type", "enabled", "fields"};

template <size_t N>
bool IsOneOf(std::string_view key, const std::array<std::string_view, N>& keys) {
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

// Gives "Player" for an empty parent path and "Player/Gun" for "Gun" under "Player". Two siblings
// of the same name share one path.
std::string ChildPath(const std::string& parentPath, std::string_view name) {
    return parentPath.empty() ? std::string(name) : fmt::format("{}/{}", parentPath, name);
}

// Returns a view into the document or the fallback, so the result is good only while that text
// lives. An absent key and one that does not hold text look the same here; where the difference
// matters, as for name in MakeObject, the caller checks the type itself.
std::string_view TextOr(const json& entry, std::string_view key, std::string_view fallback) {
    const auto found = entry.find(key);
    return found != entry.end() && found->is_string() ? std::string_view(found->get_ref<const std::string&>()) : fallback;
}

// Writes layer only on success and error only on failure. A name is looked up in Layers as it
// stands at this moment, so the project's layer names have to be applied before a scene that uses
// them is read.
bool ReadLayer(const json& value, int& layer, std::string& error) {
    if (value.is_string()) {
        if (const std::optional<int> index = Layers::IndexOf(value.get_ref<const std::string&>())) {
            layer = *index;
            return true;
        }
        error = fmt::format("unknown layer \"{}\"", value.get_ref<const std::string&>());
        return false;
    }
    // The range is tested in 64 bits before narrowing to int, so 4294967296 is refused instead of
    // wrapping round to layer 0.
    if (value.is_number_integer() && value.get<int64_t>() >= 0 && value.get<int64_t>() < Layers::COUNT) {
        layer = value.get<int>();
        return true;
    }
    error = value.is_number() ? fmt::format("layer {} is outside 0..31", value.dump())
                              : fmt::format("expected a layer name or number, got {}", JsonFile::TypeName(value));
    return false;
}

// Matches the exact type name and returns the first hit, so if an object has two components of one
// type, an override reaches only the first.
Component* FindComponent(const GameObject& object, std::string_view typeName) {
    for (size_t i = 0; i < object.ComponentCount(); ++i) {
        if (object.GetComponentAt(i).Type().name == typeName) {
            return &object.GetComponentAt(i);
        }
    }
    return nullptr;
}

}  // namespace

// _values receives this reader as its resolver, which is how a reference inside a field gets back
// to Resolve. The chain starts with this file, so a scene that names itself as its base is caught
// at once.
SceneReader::SceneReader(Scene& scene, std::string_view file, TemplateLibrary& templates, AssetRegistry& assets,
                         ContentErrors& errors)
    : _scene(scene),
      _file(file),
      _templates(templates),
      _assets(assets),
      _errors(errors),
      _values(errors, &assets, this),
      _sceneChain{std::string(file)} {}

SceneReader::~SceneReader() = default;

// A kind that is absent, empty or not text is reported as missing; any other mismatch names both
// kinds, as in "this is a template file, not a scene file". Callers check this before building
// anything, so they can give up without leaving objects of this file behind.
bool SceneReader::CheckKind(const json& document, std::string_view kind) {
    if (!document.is_object()) {
        _errors.Add(_file, fmt::format("expected an object with \"kind\": \"{}\", got {}", kind, JsonFile::TypeName(document)));
        return false;
    }
    const std::string_view written = TextOr(document, "kind", "");
    if (written != kind) {
        _errors.Add(ContentSite{_file, {}, "kind"},
                    written.empty() ? fmt::format("missing \"kind\": \"{}\"", kind)
                                    : fmt::format("this is a {} file, not a {} file", written, kind));
        return false;
    }
    return true;
}

bool SceneReader::ReadScene(const json& document) {
    if (!CheckKind(document, "scene")) {
        return false;
    }
    for (const auto& [key, value] : document.items()) {
        if (key != "kind" && key != "objects" && key != "base" && key != "overrides") {
            _errors.Add(ContentSite{_file, {}, key}, "unknown key");
        }
    }
    std::string baseFile;
    if (const auto base = document.find("base"); base != document.end()) {
        ReadBase(*base, baseFile);
    }
    std::vector<BaseOverride> overrides;
    if (const auto written = document.find("overrides"); written != document.end()) {
        overrides = FindBaseOverrides(*written, baseFile);
    }
    const auto objects = document.find("objects");
    if (objects != document.end() && !objects->is_array()) {
        _errors.Add(ContentSite{_file, {}, "objects"}, fmt::format("expected a list of objects, got {}", JsonFile::TypeName(*objects)));
    } else if (objects != document.end()) {
        for (const json& entry : *objects) {
            // The scene's own objects start at depth 1 without a parent, so they become roots
            // beside those of the base, not children under them.
            BuildObject(entry, nullptr, "", 1);
        }
    }
    // _built holds only what this reader made. The base's objects are in the nested reader's list
    // and are not filled a second time.
    for (const Built& built : _built) {
        FillObject(built);
    }
    // Applied last, so a reference inside an override can name one of this file's own objects,
    // which exist only by now. The base was filled by its own reader, so these values replace the
    // ones it set.
    for (const BaseOverride& override : overrides) {
        ReadOverride(*override.values, *override.target, ContentSite{_file, override.site, {}});
    }
    return true;
}

// Leaves the path in baseFile only when the base was read as a scene. After every failure it is
// empty, which tells FindBaseOverrides that there is nothing to override. Errors on single objects
// of the base do not clear it.
void SceneReader::ReadBase(const json& base, std::string& baseFile) {
    const ContentSite site{_file, {}, "base"};
    if (!base.is_string()) {
        _errors.Add(site, fmt::format("expected the path of a scene file, got {}", JsonFile::TypeName(base)));
        return;
    }
    baseFile = base.get<std::string>();
    if (std::find(_sceneChain.begin(), _sceneChain.end(), baseFile) != _sceneChain.end()) {
        std::string chain;
        // Starts at the first mention of the repeated file, so the message shows just the loop:
        // with Level built on Base, Base on Common and Common on Base, it reads "Base -> Common ->
        // Base".
        for (auto it = std::find(_sceneChain.begin(), _sceneChain.end(), baseFile); it != _sceneChain.end(); ++it) {
            chain += *it + " -> ";
        }
        _errors.Add(site, fmt::format("scene builds on itself: {}{}", chain, baseFile));
        baseFile.clear();
        return;
    }
    // The overload with an error code does not throw on a file system error, so a path that cannot
    // be examined counts as missing, as a directory does.
    std::error_code status;
    if (!std::filesystem::is_regular_file(_assets.Root() / baseFile, status)) {
        _errors.Add(site, fmt::format("missing scene \"{}\"", baseFile));
        baseFile.clear();
        return;
    }
    const std::optional<json> document = JsonFile::Read(_assets.Root(), baseFile, _errors);
    if (!document) {
        baseFile.clear();
        return;
    }
    // The nested reader reports under the base's file name and keeps its own _built. It takes over
    // the chain with the base appended, so a loop through several files is found by whichever
    // reader closes it.
    SceneReader reader(_scene, baseFile, _templates, _assets, _errors);
    reader._sceneChain = _sceneChain;
    reader._sceneChain.push_back(baseFile);
    if (!reader.ReadScene(*document)) {
        baseFile.clear();
    }
}

// Pairs each path with its object and leaves the values unread, as pointers into the document for
// ReadScene to apply later. A bad entry is reported and dropped without affecting the others.
std::vector<SceneReader::BaseOverride> SceneReader::FindBaseOverrides(const json& overrides, const std::string& baseFile) {
    std::vector<BaseOverride> found;
    const ContentSite site{_file, {}, "overrides"};
    if (baseFile.empty()) {
        _errors.Add(site, "overrides apply only to the objects of a base scene");
        return found;
    }
    if (!overrides.is_object()) {
        _errors.Add(site, fmt::format("expected an object of paths in the base, got {}", JsonFile::TypeName(overrides)));
        return found;
    }
    // Only the base is built yet, so a path can name nothing of this file.
    for (const auto& [path, values] : overrides.items()) {
        GameObject* target = path.empty() ? nullptr : _scene.FindByPath(path);
        const std::string where = fmt::format("{} (in {})", path, baseFile);
        if (target == nullptr) {
            _errors.Add(site, fmt::format("no object \"{}\" in base {}", path, baseFile));
        } else if (!values.is_object()) {
            _errors.Add(ContentSite{_file, where, "overrides"}, fmt::format("expected an object, got {}", JsonFile::TypeName(values)));
        } else {
            found.push_back({target, &values, where});
        }
    }
    return found;
}

// A template has a single root and no base of its own, so a base key here is reported as unknown.
// Null means the kind or the root was unusable; errors further down still give a root with
// whatever could be built.
GameObject* SceneReader::ReadTemplate(const json& document) {
    if (!CheckKind(document, "template")) {
        return nullptr;
    }
    for (const auto& [key, value] : document.items()) {
        if (key != "kind" && key != "root") {
            _errors.Add(ContentSite{_file, {}, key}, "unknown key");
        }
    }
    const auto root = document.find("root");
    if (root == document.end() || !root->is_object()) {
        _errors.Add(ContentSite{_file, {}, "root"}, "a template needs a \"root\" object");
        return nullptr;
    }
    BuildObject(*root, nullptr, "", 1);
    for (const Built& built : _built) {
        FillObject(built);
    }
    // BuildObject records a parent before its children, so the first element is the root.
    return _built.empty() ? nullptr : _built.front().object;
}

// An entry that is not an object loses its whole subtree, while a bad components or children value
// costs only that part.
void SceneReader::BuildObject(const json& entry, Transform* parent, const std::string& parentPath, int depth) {
    if (!entry.is_object()) {
        _errors.Add(ContentSite{_file, parentPath, "children"},
                    fmt::format("expected an object, got {}", JsonFile::TypeName(entry)));
        return;
    }
    std::string templateFile;
    GameObject& object = MakeObject(entry, parent, parentPath, templateFile);
    // Kept as an index because the recursion below appends to _built and may move its elements,
    // which would leave a reference dangling. BuildComponents appends nothing to _built, so it can
    // be handed a reference.
    const size_t index = _built.size();
    // The path uses the name the object ended up with, so an instance without a name of its own is
    // reported under its template's name.
    _built.push_back({&entry, &object, {}, ChildPath(parentPath, object.Name()), std::move(templateFile)});
    if (const auto components = entry.find("components"); components != entry.end()) {
        BuildComponents(*components, _built[index]);
    }
    const auto children = entry.find("children");
    if (children == entry.end()) {
        return;
    }
    if (!children->is_array()) {
        _errors.Add(ContentSite{_file, _built[index].path, "children"},
                    fmt::format("expected a list of objects, got {}", JsonFile::TypeName(*children)));
        return;
    }
    // A copy, since the children receive it by reference while _built grows.
    const std::string path = _built[index].path;
    // depth rises by one per level and the recursion stops here, so testing for equality is
    // enough: an object at level 64 is kept, and its children, at level 65, are dropped with one
    // report. Levels inside an instantiated template are not counted.
    if (depth == MAX_DEPTH && !children->empty()) {
        _errors.Add(ContentSite{_file, path, "children"},
                    fmt::format("objects nest deeper than {} levels; the children here are left out", MAX_DEPTH));
        return;
    }
    for (const json& child : *children) {
        BuildObject(child, &object.GetTransform(), path, depth + 1);
    }
}

// Gives an object in every case: when the template cannot be had, the problem is reported and a
// plain object takes its place, so the entry's own components and children still load.
// templateFile is set before the template is fetched and keeps the path even if that fails.
GameObject& SceneReader::MakeObject(const json& entry, Transform* parent, const std::string& parentPath,
                                    std::string& templateFile) {
    const auto templateKey = entry.find("template");
    GameObject* original = nullptr;
    if (templateKey != entry.end()) {
        const std::string_view name = TextOr(entry, "name", "");
        // The object does not exist yet, so its path is put together from the entry, with a
        // placeholder when no name is written.
        const std::string site = ChildPath(parentPath, name.empty() ? "(template instance)" : name);
        std::string error;
        if (!templateKey->is_string()) {
            error = fmt::format("expected the path of a template file, got {}", JsonFile::TypeName(*templateKey));
        } else {
            templateFile = templateKey->get<std::string>();
            original = _templates.Get(templateFile, _errors, error);
        }
        if (original == nullptr) {
            _errors.Add(ContentSite{_file, site, "template"}, error);
        }
    }
    const auto name = entry.find("name");
    if (name != entry.end() && !name->is_string()) {
        _errors.Add(ContentSite{_file, parentPath, "name"}, fmt::format("expected text, got {}", JsonFile::TypeName(*name)));
    }
    if (original == nullptr) {
        return _scene.CreateGameObjectUnstarted(std::string(TextOr(entry, "name", "GameObject")), parent);
    }
    GameObject& copy = InstantiateInto(_scene, *original, parent, false);
    copy.SetName(std::string(TextOr(entry, "name", original->Name())));
    return copy;
}

// Adds one slot to built.components per list entry, null where nothing was made, because
// FillObject matches slots to entries by position. With an unknown type followed by Animator, the
// slots are null and the Animator, so slot 1 still reads entry 1. On an instance these components
// are added to it; changing one that came from the template takes an override.
void SceneReader::BuildComponents(const json& list, Built& built) {
    const ContentSite site{_file, built.path, "components"};
    if (!list.is_array()) {
        _errors.Add(site, fmt::format("expected a list of components, got {}", JsonFile::TypeName(list)));
        return;
    }
    for (const json& entry : list) {
        built.components.push_back(nullptr);
        const std::string_view typeName = entry.is_object() ? TextOr(entry, "type", "") : "";
        if (typeName.empty()) {
            _errors.Add(site, "a component needs a \"type\" text");
            continue;
        }
        const ComponentType* type = ComponentRegistry::Find(typeName);
        if (typeName == Transform::TypeName) {
            _errors.Add(site, std::string(TRANSFORM_NOT_A_COMPONENT));
        } else if (type == nullptr) {
            _errors.Add(site, fmt::format("unknown component \"{}\"", typeName));
        } else if (type->create == nullptr) {
            _errors.Add(site, fmt::format("component \"{}\" is abstract and cannot be placed", typeName));
        } else {
            built.components.back() = &built.object->AddComponentUnstarted(*type);
        }
    }
}

// The order decides which value wins: the entry's own properties and components come first and
// overrides last, so an override with an empty path replaces what the entry wrote on the same
// object.
void SceneReader::FillObject(const Built& built) {
    const json& entry = *built.entry;
    // A template key that is not text leaves templateFile empty. MakeObject has reported it, so
    // overrides beside it do not draw a second error.
    const bool isInstance = !built.templateFile.empty();
    for (const auto& [key, value] : entry.items()) {
        if (!IsOneOf(key, OBJECT_KEYS)) {
            _errors.Add(ContentSite{_file, built.path, key}, "unknown key");
        } else if (key == "overrides" && !isInstance && !entry.contains("template")) {
            _errors.Add(ContentSite{_file, built.path, key}, "overrides apply only to a template instance");
        }
    }
    ReadProperties(entry, *built.object, ContentSite{_file, built.path, {}}, false);
    if (const auto components = entry.find("components"); components != entry.end() && components->is_array()) {
        for (size_t i = 0; i < built.components.size(); ++i) {
            if (built.components[i] != nullptr) {
                ReadComponent((*components)[i], *built.components[i], ContentSite{_file, built.path, {}});
            }
        }
    }
    if (const auto overrides = entry.find("overrides"); isInstance && overrides != entry.end()) {
        ReadOverrides(*overrides, built);
    }
}

// Serves object entries and overrides. For an object entry, keys not handled here are passed over,
// because FillObject has checked them; for an override this is the only key check.
void SceneReader::ReadProperties(const json& entry, GameObject& object, const ContentSite& site, bool isOverride) {
    Transform& transform = object.GetTransform();
    for (const auto& [key, value] : entry.items()) {
        const ContentSite at{site.file, site.objectPath, key};
        std::string error;
        if (key == "tag") {
            if (value.is_string()) {
                object.SetTag(value.get<std::string>());
            } else {
                error = fmt::format("expected text, got {}", JsonFile::TypeName(value));
            }
        } else if (key == "layer") {
            int layer = 0;
            if (ReadLayer(value, layer, error)) {
                object.SetLayer(layer);
            }
        } else if (key == "active") {
            if (value.is_boolean()) {
                object.SetActiveUnstarted(value.get<bool>());
            } else {
                error = fmt::format("expected true or false, got {}", JsonFile::TypeName(value));
            }
        } else if (key == "position" || key == "scale") {
            // Starts from the current value and writes it back in every case, so a read that
            // changes nothing leaves the transform as it was.
            glm::vec3 vector = key == "position" ? transform.LocalPosition() : transform.LocalScale();
            _values.Read(value, FieldTypeOf<glm::vec3>(), &vector, at);
            key == "position" ? transform.SetLocalPosition(vector) : transform.SetLocalScale(vector);
        } else if (key == "rotation") {
            glm::quat rotation = transform.LocalRotation();
            _values.Read(value, FieldTypeOf<glm::quat>(), &rotation, at);
            transform.SetLocalRotation(rotation);
        } else if (isOverride && !IsOneOf(key, OVERRIDE_KEYS)) {
            error = "unknown key in an override";
        }
        if (!error.empty()) {
            _errors.Add(at, std::move(error));
        }
    }
}

// Works on a component that already exists, for a list entry and an override alike. Error sites
// carry the type name, as in "Animator.enabled", to tell the components of one object apart.
void SceneReader::ReadComponent(const json& entry, Component& component, const ContentSite& site) {
    const ComponentType& type = component.Type();
    const std::string prefix(type.name);
    for (const auto& [key, value] : entry.items()) {
        const std::string field = fmt::format("{}.{}", prefix, key);
        const ContentSite at{site.file, site.objectPath, field};
        if (!IsOneOf(key, COMPONENT_KEYS)) {
            _errors.Add(at, "unknown key in a component");
        } else if (key == "enabled") {
            if (value.is_boolean()) {
                component.SetEnabledUnstarted(value.get<bool>());
            } else {
                _errors.Add(at, fmt::format("expected true or false, got {}", JsonFile::TypeName(value)));
            }
        } else if (key == "fields") {
            if (value.is_object()) {
                // The limits are checked once the whole fields object is read, so a check that
                // compares two fields sees both new values. Without a fields object no check runs.
                _values.ReadFields(value, type.fields, type.FieldOwner(component), ContentSite{site.file, site.objectPath, prefix});
                CheckFieldLimits(component, site);
            } else {
                _errors.Add(at, fmt::format("expected an object of fields, got {}", JsonFile::TypeName(value)));
            }
        }
    }
}

// A type without checkFields sets no limits. Problems are only reported; nothing here puts a value
// back.
void SceneReader::CheckFieldLimits(Component& component, const ContentSite& site) {
    const ComponentType& type = component.Type();
    if (type.checkFields == nullptr) {
        return;
    }
    std::vector<FieldProblem> problems;
    type.checkFields(component, problems);
    for (FieldProblem& problem : problems) {
        _errors.Add(ContentSite{site.file, site.objectPath, fmt::format("{}.{}", type.name, problem.field)},
                    std::move(problem.message));
    }
}

// Paths are relative to the instance, and the empty path is its root.
void SceneReader::ReadOverrides(const json& overrides, const Built& built) {
    if (!overrides.is_object()) {
        _errors.Add(ContentSite{_file, built.path, "overrides"},
                    fmt::format("expected an object of paths inside the template, got {}", JsonFile::TypeName(overrides)));
        return;
    }
    for (const auto& [path, values] : overrides.items()) {
        GameObject* target = built.object;
        if (!path.empty()) {
            Transform* found = built.object->GetTransform().Find(path);
            target = found != nullptr ? &found->GetGameObject() : nullptr;
        }
        // For an instance at "Squad/Leader", the path "Arm/Gun" gives "Squad/Leader/Arm/Gun"; the
        // empty path is handled apart to avoid a trailing slash.
        const std::string scenePath = path.empty() ? built.path : fmt::format("{}/{}", built.path, path);
        const std::string where = fmt::format("{} (in {})", scenePath, built.templateFile);
        if (target == nullptr) {
            _errors.Add(ContentSite{_file, built.path, "overrides"},
                        fmt::format("no object \"{}\" inside template {}", path, built.templateFile));
            continue;
        }
        if (!values.is_object()) {
            _errors.Add(ContentSite{_file, where, "overrides"},
                        fmt::format("expected an object, got {}", JsonFile::TypeName(values)));
            continue;
        }
        ReadOverride(values, *target, ContentSite{_file, where, {}});
    }
}

// Shared by template instances and base scenes. components is keyed by type name here, unlike the
// list on an object, because it changes components the target already has and never adds one.
void SceneReader::ReadOverride(const json& values, GameObject& target, const ContentSite& site) {
    ReadProperties(values, target, site, true);
    const auto components = values.find("components");
    if (components == values.end()) {
        return;
    }
    if (!components->is_object()) {
        _errors.Add(ContentSite{site.file, site.objectPath, "components"},
                    fmt::format("expected an object of components by type, got {}", JsonFile::TypeName(*components)));
        return;
    }
    for (const auto& [typeName, entry] : components->items()) {
        if (typeName == Transform::TypeName) {
            _errors.Add(ContentSite{site.file, site.objectPath, typeName}, std::string(TRANSFORM_NOT_A_COMPONENT));
            continue;
        }
        Component* component = FindComponent(target, typeName);
        if (component == nullptr || !entry.is_object()) {
            _errors.Add(ContentSite{site.file, site.objectPath, typeName},
                        component == nullptr ? "the template has no such component on this object"
                                             : fmt::format("expected an object, got {}", JsonFile::TypeName(entry)));
            continue;
        }
        ReadComponent(entry, *component, site);
    }
}

// Returns the named object, or null with error set. The lookup covers the whole scene, so a file
// can refer to objects of its base. componentName is a view into value and is left as it came for
// a plain path.
GameObject* SceneReader::FindReferenced(const json& value, std::string_view& componentName, std::string& error) {
    if (value.is_string()) {
        const std::string& path = value.get_ref<const std::string&>();
        GameObject* object = _scene.FindByPath(path);
        if (object == nullptr) {
            error = fmt::format("dangling reference: no object \"{}\" in this file", path);
        }
        return object;
    }
    if (!value.is_object()) {
        error = fmt::format("expected an object path, {{\"object\", \"component\"}} or {{\"template\"}}, got {}",
                            JsonFile::TypeName(value));
        return nullptr;
    }
    componentName = TextOr(value, "component", "");
    // Every part is proved to be text before any is used, which the get_ref and the recursive call
    // below rely on.
    for (const auto& [key, part] : value.items()) {
        if ((key != "object" && key != "component" && key != "template") || !part.is_string()) {
            error = fmt::format("bad reference key \"{}\"", key);
            return nullptr;
        }
    }
    // template takes precedence if object is written too. The reference goes to the root the
    // library returns, and no copy is placed in the scene.
    if (const auto templateFile = value.find("template"); templateFile != value.end()) {
        std::string reason;
        GameObject* root = _templates.Get(templateFile->get_ref<const std::string&>(), _errors, reason);
        if (root == nullptr) {
            error = fmt::format("dangling reference: {}", reason);
        }
        return root;
    }
    // Indexing a const json with an absent key is undefined, so this test has to come before the
    // lookup below.
    if (!value.contains("object")) {
        error = "a reference needs \"object\" or \"template\"";
        return nullptr;
    }
    // The value is text by now, so this call takes the path branch and goes no deeper. That branch
    // leaves componentName alone, which keeps the name read above.
    return FindReferenced(value["object"], componentName, error);
}

bool SceneReader::Resolve(const json& value, const FieldType& type, void* field, std::string& error) {
    std::string_view componentName;
    GameObject* object = FindReferenced(value, componentName, error);
    if (object == nullptr) {
        return false;
    }
    // A GameObject field takes the object itself unless a component is named; then the loop below
    // offers that component to the field.
    if (type.targetIsGameObject && componentName.empty()) {
        return type.setRef(field, object);
    }
    // setRef doubles as the type test, and the first component it accepts is taken. Plain "Player"
    // offers each component in turn, while adding "component": "Animator" offers only those of
    // exactly that type name, and setRef still has to accept one.
    for (size_t i = 0; i < object->ComponentCount(); ++i) {
        Component& component = object->GetComponentAt(i);
        const bool named = componentName.empty() || component.Type().name == componentName;
        if (named && type.setRef(field, &component)) {
            return true;
        }
    }
    error = componentName.empty()
                ? fmt::format("\"{}\" has no component of the field's type", object->Name())
                : fmt::format("\"{}\" has no component \"{}\" of the field's type", object->Name(), componentName);
    return false;
}

}  // namespace engine
