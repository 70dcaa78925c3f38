/*
 * Turns parsed JSON into values in memory, guided by a FieldType and writing through untyped
 * pointers. Read is the hub: lists and records recurse back into it for their elements and
 * members, while other kinds go to ReadPlain, which picks a helper by kind. A helper returns false
 * with a message in `error`, and Read files that message under the site, so helpers need not know
 * where the value stands. Custom kinds are looked up in a table shared by all readers, so a kind
 * must be registered before content that uses it is read.
 */
#include "engine/content/ValueReader.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <limits>
#include <map>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/content/AssetRegistry.h"
#include "engine/content/JsonFile.h"
#include "engine/core/Curve.h"
#include "engine/core/Layers.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {

using nlohmann::json;

// The table is built on first use, so a registration made during static initialization in another
// source file still finds it constructed.
std::map<std::string, CustomValueReader, std::less<>>& CustomReaders() {
    static std::map<std::string, CustomValueReader, std::less<>> readers;
    return readers;
}

std::string Expected(std::string_view what, const json& value) {
    return fmt::format("expected {}, got {}", what, JsonFile::TypeName(value));
}

// Copies the low bytes of `number` into the field. The signed types serve unsigned fields too,
// since the bits are the same: 200 becomes int8_t -56, stored as 0xC8, which a uint8_t field reads
// as 200.
template <typename I>
void PutInteger(void* field, int64_t number) {
    const I value = static_cast<I>(number);
    std::memcpy(field, &value, sizeof value);
}

// Works out the range the field can hold, has JsonFile::ToWhole check the value against it, then
// stores the number at the field's width. The field is written only after the check passes.
bool ReadInteger(const json& value, const FieldType& type, void* field, std::string& error) {
    const int bits = type.integerBytes * 8;
    // An unsigned 64-bit field can hold numbers above INT64_MAX, which would not fit the int64_t
    // used below, so they are copied directly.
    if (!type.isSigned && bits >= 64 && value.is_number_unsigned()) {
        std::memcpy(field, &value.get_ref<const json::number_unsigned_t&>(), sizeof(uint64_t));
        return true;
    }
    // One signed byte gives -128 to 127, one unsigned byte 0 to 255. The 64-bit case is split off
    // because shifting an int64_t by 64 is undefined, and so is subtracting 1 from the lowest
    // value.
    const int64_t low = type.isSigned ? (bits >= 64 ? INT64_MIN : -(int64_t{1} << (bits - 1))) : 0;
    const int64_t high = bits >= 64 ? INT64_MAX : (type.isSigned ? (int64_t{1} << (bits - 1)) - 1 : (int64_t{1} << bits) - 1);
    int64_t number = 0;
    if (!JsonFile::ToWhole(value, low, high, number, error)) {
        return false;
    }
    switch (type.integerBytes) {
        case 1:
            PutInteger<int8_t>(field, number);
            break;
        case 2:
            PutInteger<int16_t>(field, number);
            break;
        case 4:
            PutInteger<int32_t>(field, number);
            break;
        default:
            PutInteger<int64_t>(field, number);
            break;
    }
    return true;
}

// Needs a list of exactly `count` numbers, at most four. They are gathered in a local array and
// copied at the end, so a bad third item does not leave `out` with two new numbers.
bool ReadFloats(const json& value, float* out, size_t count, std::string& error) {
    if (!value.is_array() || value.size() != count) {
        error = value.is_array() ? fmt::format("expected a list of {} numbers, got {}", count, value.size())
                                 : Expected(fmt::format("a list of {} numbers", count), value);
        return false;
    }
    assert(count <= 4 && "Vectors have at most four numbers");
    float read[4];
    for (size_t i = 0; i < count; ++i) {
        if (!JsonFile::ToFloat(value[i], read[i], error)) {
            error = fmt::format("item {}: {}", i, error);
            return false;
        }
    }
    std::copy(read, read + count, out);
    return true;
}

// Accepts both letter cases and returns -1 for any other character, which callers must test before
// using the result.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// The length check comes first so that each digit read below has its partner. `color` is assigned
// after every pair has parsed.
bool ReadHexColor(std::string_view text, Color& color, std::string& error) {
    if (text.size() != 7 && text.size() != 9) {
        error = fmt::format("\"{}\" is not a colour: write \"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b, a]", text);
        return false;
    }
    // Alpha stays 1 when the text has six digits.
    float channels[4] = {1, 1, 1, 1};
    // Takes two digits per channel, starting after the '#'. "#FF8000" gives 255/255 = 1, 128/255 =
    // about 0.502 and 0.
    for (size_t i = 1, channel = 0; i < text.size(); i += 2, ++channel) {
        const int high = HexDigit(text[i]);
        const int low = HexDigit(text[i + 1]);
        if (text[0] != '#' || high < 0 || low < 0) {
            error = fmt::format("\"{}\" is not a colour: write \"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b, a]", text);
            return false;
        }
        channels[channel] = static_cast<float>(high * 16 + low) / 255.0f;
    }
    color = {channels[0], channels[1], channels[2], channels[3]};
    return true;
}

bool ReadColor(const json& value, Color& color, std::string& error) {
    if (value.is_string()) {
        return ReadHexColor(value.get_ref<const std::string&>(), color, error);
    }
    float channels[4] = {1, 1, 1, 1};
    // Three numbers leave alpha at 1. Any other length, or a value that is no list, is read as
    // four so that ReadFloats refuses it; its message is then replaced by one that names all the
    // accepted forms.
    const size_t count = value.is_array() && value.size() == 3 ? 3 : 4;
    if (!ReadFloats(value, channels, count, error)) {
        error = "expected [r, g, b], [r, g, b, a] or \"#RRGGBB\"";
        return false;
    }
    color = {channels[0], channels[1], channels[2], channels[3]};
    return true;
}

// Matches by exact, case-sensitive name or by whole number, and the first matching entry wins. A
// number that no entry declares is refused, so combined flag values need an entry of their own.
// The error lists the choices as "name (value)".
bool ReadEnum(const json& value, const FieldType& type, void* field, std::string& error) {
    for (const EnumEntry& entry : type.enumEntries) {
        const bool byName = value.is_string() && value.get_ref<const std::string&>() == entry.name;
        const bool byValue = value.is_number_integer() && value.get<int64_t>() == entry.value;
        if (byName || byValue) {
            type.setEnum(field, entry.value);
            return true;
        }
    }
    std::string names;
    for (const EnumEntry& entry : type.enumEntries) {
        names += fmt::format("{}{} ({})", names.empty() ? "" : ", ", entry.name, entry.value);
    }
    error = value.is_string() || value.is_number_integer()
                ? fmt::format("{} is not one of {}", value.dump(), names)
                : Expected(fmt::format("one of {}", names), value);
    return false;
}

// Takes raw bits as a non-negative number, where 5 means layers 0 and 2, or a list of layer names.
// An empty list gives an empty mask and repeated names change nothing. One unknown name rejects
// the whole list and leaves `mask` alone.
bool ReadLayerMask(const json& value, LayerMask& mask, std::string& error) {
    if (value.is_number_unsigned() && value.get<uint64_t>() <= UINT32_MAX) {
        mask.bits = value.get<uint32_t>();
        return true;
    }
    if (!value.is_array()) {
        error = Expected("a list of layer names", value);
        return false;
    }
    LayerMask read;
    for (const json& name : value) {
        const std::optional<int> layer = name.is_string() ? Layers::IndexOf(name.get_ref<const std::string&>()) : std::nullopt;
        if (!layer) {
            error = name.is_string() ? fmt::format("unknown layer \"{}\"", name.get_ref<const std::string&>())
                                     : Expected("a layer name", name);
            return false;
        }
        // Layers 0 and 3 add 1 and 8, giving a mask of 9.
        read.bits |= 1u << *layer;
    }
    mask = read;
    return true;
}

// Accepts the short list form or an object with named members. The object form writes straight
// into `key`, which can be left partly filled on failure, so callers should pass a temporary, as
// ReadCurve does.
bool ReadKeyframe(const json& value, Keyframe& key, std::string& error) {
    if (value.is_array()) {
        float numbers[4] = {0, 0, 0, 0};
        // Two numbers leave both tangents at 0. Lists of any length other than two or four fail in
        // ReadFloats.
        const size_t count = value.size() == 2 ? 2 : 4;
        if (!ReadFloats(value, numbers, count, error)) {
            error = "expected [time, value] or [time, value, inTangent, outTangent]";
            return false;
        }
        key = {numbers[0], numbers[1], numbers[2], numbers[3]};
        return true;
    }
    if (!value.is_object()) {
        error = Expected("a key {\"time\", \"value\", \"inTangent\", \"outTangent\"}", value);
        return false;
    }
    // The two arrays run in parallel: a name's index in `names` is the index of its target in
    // `slots`.
    float* slots[] = {&key.time, &key.value, &key.inTangent, &key.outTangent};
    const char* names[] = {"time", "value", "inTangent", "outTangent"};
    for (const auto& [name, number] : value.items()) {
        size_t slot = 0;
        while (slot < 4 && name != names[slot]) {
            ++slot;
        }
        if (slot == 4) {
            error = fmt::format("unknown key \"{}\" in a curve key", name);
            return false;
        }
        if (!JsonFile::ToFloat(number, *slots[slot], error)) {
            error = fmt::format("{}: {}", name, error);
            return false;
        }
    }
    // The loop above checks only members that are present. Tangents may be left out and then keep
    // the values `key` came with.
    if (!value.contains("time") || !value.contains("value")) {
        error = "a curve key needs \"time\" and \"value\"";
        return false;
    }
    return true;
}

// Takes a bare list of keys or an object holding one under "keys"; an object without that member
// fails the list check below.
bool ReadCurve(const json& value, Curve& curve, std::string& error) {
    const json* keys = &value;
    if (value.is_object() && value.contains("keys")) {
        keys = &value["keys"];
    }
    if (!keys->is_array()) {
        error = Expected("a list of keys", *keys);
        return false;
    }
    // All keys are parsed before SetKeys is called, so one bad key leaves the old curve whole. Its
    // index goes in front of the message, as in "key 2: ...".
    std::vector<Keyframe> read(keys->size());
    for (size_t i = 0; i < read.size(); ++i) {
        if (!ReadKeyframe((*keys)[i], read[i], error)) {
            error = fmt::format("key {}: {}", i, error);
            return false;
        }
    }
    curve.SetKeys(std::move(read));
    return true;
}

// Builds the dotted path shown in errors: "offset" and "x" give "offset.x", while an empty base
// gives just "x".
std::string FieldName(std::string_view base, std::string_view name) {
    return base.empty() ? std::string(name) : fmt::format("{}.{}", base, name);
}

}  // namespace

ValueReader::ValueReader(ContentErrors& errors, AssetRegistry* assets, ReferenceResolver* references)
    : _errors(errors), _assets(assets), _references(references) {}

// Registering a name again replaces its earlier reader. A reader registered as "asset" would not
// be called, because ReadCustom handles that name before it looks in the table.
void ValueReader::RegisterCustomKind(std::string_view kindName, CustomValueReader reader) {
    CustomReaders()[std::string(kindName)] = reader;
}

// Lists and records are split off because they can hold several faults, each filed at its own
// site; a plain value yields at most one message here.
void ValueReader::Read(const json& value, const FieldType& type, void* field, const ContentSite& site) {
    if (type.kind == FieldKind::List) {
        ReadList(value, type, field, site);
        return;
    }
    if (type.kind == FieldKind::Record) {
        if (!value.is_object()) {
            _errors.Add(site, Expected("an object of fields", value));
            return;
        }
        ReadFields(value, type.record->fields, field, site);
        return;
    }
    std::string error;
    if (!ReadPlain(value, type, field, error)) {
        _errors.Add(site, std::move(error));
    }
}

// Walks the JSON rather than the declared fields, so fields the content omits keep their current
// values and unknown names can be reported. `values` should be an object, which Read checks before
// it calls this for a record.
void ValueReader::ReadFields(const json& values, std::span<const Field> fields, void* owner, const ContentSite& site) {
    for (const auto& [name, value] : values.items()) {
        const std::string fieldName = FieldName(site.field, name);
        // The extended path goes down with the value, so a fault in a nested record names the full
        // route to it.
        const ContentSite fieldSite{site.file, site.objectPath, fieldName};
        const Field* found = nullptr;
        for (const Field& field : fields) {
            if (field.name == name) {
                found = &field;
                break;
            }
        }
        if (found == nullptr) {
            _errors.Add(fieldSite, "unknown field");
            continue;
        }
        Read(value, *found->type, found->Address(owner), fieldSite);
    }
}

// The list takes the length of the JSON array even if some elements then fail, and an empty array
// empties it. Faults are filed by index, such as "points[2]", or "points[2].x" inside a record.
void ValueReader::ReadList(const json& value, const FieldType& type, void* field, const ContentSite& site) {
    if (!value.is_array()) {
        _errors.Add(site, Expected("a list", value));
        return;
    }
    // Comes before any listAt call, since growing a list can move its elements.
    type.listResize(field, value.size());
    for (size_t i = 0; i < value.size(); ++i) {
        const std::string elementName = fmt::format("{}[{}]", site.field, i);
        Read(value[i], *type.element, type.listAt(field, i), ContentSite{site.file, site.objectPath, elementName});
    }
}

// Handles the kinds whose value is read as one unit. The caller must make sure that `field` really
// points to the C++ type that `type` describes, because the casts below check nothing.
bool ValueReader::ReadPlain(const json& value, const FieldType& type, void* field, std::string& error) {
    switch (type.kind) {
        case FieldKind::Bool:
            if (!value.is_boolean()) {
                error = Expected("true or false", value);
                return false;
            }
            *static_cast<bool*>(field) = value.get<bool>();
            return true;
        case FieldKind::Int:
            return ReadInteger(value, type, field, error);
        case FieldKind::Float:
            if (!value.is_number()) {
                error = Expected("a number", value);
                return false;
            }
            // A double takes the JSON number as it is; a float goes through ToFloat, which can
            // still refuse it.
            if (type.isDouble) {
                *static_cast<double*>(field) = value.get<double>();
                return true;
            }
            return JsonFile::ToFloat(value, *static_cast<float*>(field), error);
        case FieldKind::String:
            if (!value.is_string()) {
                error = Expected("text", value);
                return false;
            }
            *static_cast<std::string*>(field) = value.get<std::string>();
            return true;
        case FieldKind::Vector2: {
            glm::vec2 read;
            // glm keeps a vector's components next to each other, so the address of x serves as an
            // array of floats.
            if (!ReadFloats(value, &read.x, 2, error)) {
                return false;
            }
            *static_cast<glm::vec2*>(field) = read;
            return true;
        }
        case FieldKind::Vector3: {
            glm::vec3 read;
            if (!ReadFloats(value, &read.x, 3, error)) {
                return false;
            }
            *static_cast<glm::vec3*>(field) = read;
            return true;
        }
        case FieldKind::Vector4: {
            glm::vec4 read;
            if (!ReadFloats(value, &read.x, 4, error)) {
                return false;
            }
            *static_cast<glm::vec4*>(field) = read;
            return true;
        }
        case FieldKind::Color:
            return ReadColor(value, *static_cast<Color*>(field), error);
        // Content gives three angles but the field holds a quaternion, so the conversion waits
        // until all three numbers are valid.
        case FieldKind::Rotation: {
            glm::vec3 degrees;
            if (!ReadFloats(value, &degrees.x, 3, error)) {
                error = "expected Euler angles in degrees [x, y, z]";
                return false;
            }
            *static_cast<glm::quat*>(field) = Transform::FromEuler(degrees);
            return true;
        }
        case FieldKind::Enum:
            return ReadEnum(value, type, field, error);
        case FieldKind::LayerMask:
            return ReadLayerMask(value, *static_cast<LayerMask*>(field), error);
        case FieldKind::Curve:
            return ReadCurve(value, *static_cast<Curve*>(field), error);
        case FieldKind::ObjectRef:
            return ReadReference(value, type, field, error);
        case FieldKind::Custom:
            return ReadCustom(value, type, field, error);
        // Read sends these two elsewhere before calling this method; arriving here ends in the
        // error below.
        case FieldKind::List:
        case FieldKind::Record:
            break;
    }
    error = "this field cannot be read from content";
    return false;
}

// Null clears the reference and is handled before the resolver is needed, so it works in a reader
// built without one.
bool ValueReader::ReadReference(const json& value, const FieldType& type, void* field, std::string& error) {
    if (value.is_null()) {
        type.setRef(field, nullptr);
        return true;
    }
    if (_references == nullptr) {
        error = "references cannot be resolved here";
        return false;
    }
    return _references->Resolve(value, type, field, error);
}

// Handles "asset" fields itself and passes other kinds to their registered reader. For assets,
// null and wrongly typed values are dealt with before the registry is needed, so an asset field
// can be cleared even when _assets is null.
bool ValueReader::ReadCustom(const json& value, const FieldType& type, void* field, std::string& error) {
    if (type.custom != nullptr && type.custom->kindName == "asset") {
        // The cast rests on the kind name alone: a custom kind called "asset" must have userData
        // pointing to an AssetFieldInfo.
        const auto& info = *static_cast<const AssetFieldInfo*>(type.custom->userData);
        if (value.is_null()) {
            info.set(field, nullptr, nullptr);
            return true;
        }
        if (!value.is_string()) {
            error = Expected(fmt::format("the path of a {} file", info.kind), value);
            return false;
        }
        if (_assets == nullptr) {
            error = "assets cannot be loaded here";
            return false;
        }
        const std::string* path = nullptr;
        // Load receives both the shared error list and `error`; on failure Read files what `error`
        // holds at this field's site. `path` is filled by the registry and handed to the field
        // along with the asset.
        const void* asset = _assets->Load(info.kind, value.get_ref<const std::string&>(), _errors, error, &path);
        if (asset == nullptr) {
            return false;
        }
        info.set(field, asset, path);
        return true;
    }
    // A type without custom operations gets an empty name, so it takes the ordinary lookup instead
    // of dereferencing null.
    const std::string_view kindName = type.custom != nullptr ? type.custom->kindName : std::string_view();
    const auto reader = CustomReaders().find(kindName);
    if (reader == CustomReaders().end()) {
        error = fmt::format("no reader for field kind \"{}\"", kindName);
        return false;
    }
    return reader->second(value, type, field, error);
}

}  // namespace engine
