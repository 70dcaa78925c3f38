#pragma once

#include <span>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "engine/content/ContentErrors.h"
#include "engine/core/FieldType.h"

namespace engine {

class AssetRegistry;

// Finds what a reference field names. Content writes a reference as an object path, as
// {"object": path, "component": type}, or as {"template": file} for the root of a template.
class ReferenceResolver {
public:
    virtual ~ReferenceResolver() = default;
    // Sets the reference `field` of `type` (an ObjectRef kind) to what `value` names; false, with
    // `error` set and the field unchanged, when it names nothing or nothing of the field's type.
    virtual bool Resolve(const nlohmann::json& value, const FieldType& type, void* field, std::string& error) = 0;
};

// Reads a custom-kind value (FieldKind::Custom) into `field`; false, with `error` set, when the
// value is bad (the field must then be left unchanged).
using CustomValueReader = bool (*)(const nlohmann::json& value, const FieldType& type, void* field,
                                   std::string& error);

// Writes what content says into designer fields, by their reflected types. A bad value is
// reported at its site and leaves the field as it was; reading goes on with the next value, so
// one pass reports every problem. Never throws.
class ValueReader {
public:
    // `assets` and `references` may be null when the fields read hold neither.
    ValueReader(ContentErrors& errors, AssetRegistry* assets, ReferenceResolver* references);

    void Read(const nlohmann::json& value, const FieldType& type, void* field, const ContentSite& site);
    // Sets the named fields of a component or record from a JSON object; names the type does not
    // declare are reported.
    void ReadFields(const nlohmann::json& values, std::span<const Field> fields, void* owner, const ContentSite& site);

    // Adds a reader for a custom kind, by its CustomFieldOps::kindName. "asset" is built in.
    static void RegisterCustomKind(std::string_view kindName, CustomValueReader reader);

private:
    bool ReadPlain(const nlohmann::json& value, const FieldType& type, void* field, std::string& error);
    void ReadList(const nlohmann::json& value, const FieldType& type, void* field, const ContentSite& site);
    bool ReadReference(const nlohmann::json& value, const FieldType& type, void* field, std::string& error);
    bool ReadCustom(const nlohmann::json& value, const FieldType& type, void* field, std::string& error);

    ContentErrors& _errors;
    AssetRegistry* _assets;
    ReferenceResolver* _references;
};

}  // namespace engine
