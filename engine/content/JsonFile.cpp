/*
 * Turns content text into a JSON document and its numbers into range-checked C++ values. Read
 * fetches the bytes and hands them to Parse, which refuses oversized and binary text and then lets
 * nlohmann's parser drive ContentSax. That handler builds the document while tracking the path of
 * the current value, and a TrackedIterator shares the read position with it, so errors can name
 * both path and line. Syntax errors end the parse; duplicate keys are only reported.
 */
#include "engine/content/JsonFile.h"

#include <cmath>
#include <fstream>
#include <limits>
#include <iterator>
#include <set>
#include <vector>

#include <fmt/format.h>

#include "engine/core/TextPosition.h"

namespace engine {
namespace {

using nlohmann::json;

// The message without nlohmann's own prefix ("[json.exception.parse_error.101] parse error at
// line 1, column 2: "), which repeats what we say better.
std::string_view Reason(std::string_view what) {
    const size_t colon = what.find(": ");
    if (colon != std::string_view::npos) {
        return what.substr(colon + 2);
    }
    const size_t bracket = what.find("] ");
    return bracket == std::string_view::npos ? what : what.substr(bracket + 2);
}

// Walks the text for the parser and remembers how far it has read, so that events can be placed
// in the text.
class TrackedIterator {
public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = char;
    using difference_type = std::ptrdiff_t;
    using pointer = const char*;
    using reference = const char&;

    TrackedIterator() = default;
    // The parser works on its own copies of the iterator, so the position is written through a
    // pointer to a variable of Parse, which must outlive the parse.
    TrackedIterator(const char* at, const char** read) : _at(at), _read(read) {}

    reference operator*() const { return *_at; }
    TrackedIterator& operator++() {
        ++_at;
        *_read = _at;
        return *this;
    }
    TrackedIterator operator++(int) {
        TrackedIterator before = *this;
        ++*this;
        return before;
    }
    // Only the position counts; the end iterator carries the same read pointer but is never
    // advanced.
    bool operator==(const TrackedIterator& other) const { return _at == other._at; }

private:
    const char* _at = nullptr;
    const char** _read = nullptr;
};

// Builds the document as nlohmann's own parser does, and also reports a key written twice in one
// object, which JSON would silently read as the last one.
class ContentSax {
public:
    // The false tells the builder not to throw, so failures come back as a false result and reach
    // Parse through parse_error. The handler keeps views and references only, so the text and the
    // root must stay alive while it is used.
    ContentSax(std::string_view file, std::string_view text, const char** read, ContentErrors& errors, json& root)
        : _file(file), _text(text), _read(read), _errors(errors), _builder(root, false) {}

    bool null() { return Counted(_builder.null()); }
    bool boolean(bool value) { return Counted(_builder.boolean(value)); }
    bool number_integer(json::number_integer_t value) { return Counted(_builder.number_integer(value)); }
    bool number_unsigned(json::number_unsigned_t value) { return Counted(_builder.number_unsigned(value)); }
    bool number_float(json::number_float_t value, const std::string& text) {
        return Counted(_builder.number_float(value, text));
    }
    bool string(std::string& value) { return Counted(_builder.string(value)); }
    bool binary(json::binary_t& value) { return Counted(_builder.binary(value)); }

    bool start_object(size_t size) {
        // The frame is opened before any child event arrives, so children find their container at
        // the back of _frames; the matching end event pops it.
        Open(true);
        return _builder.start_object(size);
    }
    bool start_array(size_t size) {
        Open(false);
        return _builder.start_array(size);
    }
    bool end_object() {
        _frames.pop_back();
        return _builder.end_object();
    }
    bool end_array() {
        _frames.pop_back();
        return _builder.end_array();
    }

    bool key(std::string& name) {
        Frame& frame = _frames.back();
        // A repeated key adds an error but does not stop the parse, so all duplicates in a file
        // are found in one pass and the document is still returned.
        if (!frame.keys.insert(name).second) {
            _errors.Add(ContentSite{_file, {}, Path(&name)},
                        fmt::format("{}: duplicate key \"{}\" (the last one would win)",
                                    LineAndColumn(_text, KeyStart()), name));
        }
        // Remembered for NextName: if the value that follows is an object or a list, this key
        // becomes its name in the path.
        frame.key = name;
        return _builder.key(name);
    }

    bool parse_error(size_t position, const std::string& token, const nlohmann::detail::exception& error) {
        // Only the first failure is kept.
        if (_failure.empty()) {
            // The parser counts the byte it stopped on; the error is at the byte before it.
            const std::string at = LineAndColumn(_text, position > 0 ? position - 1 : 0);
            // 406 is nlohmann's id for a number that overflows; here the token is the number as
            // written, which tells an author more than the library's text.
            _failure = error.id == 406 ? fmt::format("{}: the number {} is too large", at, token)
                                       : fmt::format("{}: {}", at, Reason(error.what()));
        }
        return false;
    }

    const std::string& Failure() const { return _failure; }

private:
    // One open object or list. The frames form a stack from the root to the innermost container.
    struct Frame {
        bool isObject = false;
        std::string name;  // In the parent: a key, or "[index]".
        std::string key;   // Objects: the key being read.
        size_t count = 0;  // Arrays: the elements so far.
        std::set<std::string, std::less<>> keys;
    };

    // The path of the value now being read, as "objects[2].components[0].fields".
    std::string Path(const std::string* lastKey = nullptr) const {
        std::string path;
        // Starts at 1 because the root has no name. Frames named "objects", "[2]" and "components"
        // give "objects[2].components": a dot goes before keys but not before indexes.
        for (size_t i = 1; i < _frames.size(); ++i) {
            const std::string& name = _frames[i].name;
            path += !path.empty() && name.front() != '[' ? "." + name : name;
        }
        if (lastKey != nullptr) {
            path += path.empty() ? *lastKey : "." + *lastKey;
        }
        return path;
    }

    // The name the next value takes in its container.
    std::string NextName() {
        // The root value sits in no container and gets an empty name.
        if (_frames.empty()) {
            return {};
        }
        Frame& parent = _frames.back();
        // For lists this also counts the element, so it must run exactly once per value: the first
        // call gives "[0]", the next "[1]".
        return parent.isObject ? parent.key : fmt::format("[{}]", parent.count++);
    }

    // A plain value takes its place in its container.
    bool Counted(bool built) {
        // Called for its counting only. Without it, in [1, {"a": 2}] the object would be named
        // "[0]" instead of "[1]".
        NextName();
        return built;
    }

    void Open(bool isObject) {
        Frame frame;
        frame.isObject = isObject;
        // Taken before the push, while the back of _frames is still the parent.
        frame.name = NextName();
        _frames.push_back(std::move(frame));
    }

    // The offset of the opening quote of the key just read: the parser stands after its closing one.
    size_t KeyStart() const {
        // One step back from the read position is the closing quote; the loop then walks left to
        // the nearest quote that is not escaped. A quote after an odd number of backslashes is
        // part of the key. For "a\"b" at the start of the text, the quote at offset 3 has one
        // backslash before it and is passed over, and the one at offset 0 is returned.
        size_t at = static_cast<size_t>(*_read - _text.data());
        at = at > 0 ? at - 1 : 0;
        while (at > 0) {
            --at;
            size_t backslashes = 0;
            while (at > backslashes && _text[at - 1 - backslashes] == '\\') {
                ++backslashes;
            }
            if (_text[at] == '"' && backslashes % 2 == 0) {
                break;
            }
        }
        return at;
    }

    std::string_view _file;
    std::string_view _text;
    const char** _read;
    ContentErrors& _errors;
    nlohmann::detail::json_sax_dom_parser<json> _builder;
    std::vector<Frame> _frames;
    std::string _failure;
};

}  // namespace

std::optional<json> JsonFile::Parse(std::string_view file, std::string_view text, ContentErrors& errors) {
    // Checked first, so that neither the search for zero bytes nor the parser runs over an
    // oversized text.
    if (text.size() > MAX_FILE_BYTES) {
        errors.Add(file, fmt::format("larger than the {} MB a content file may hold", MAX_FILE_BYTES >> 20));
        return std::nullopt;
    }
    // The parser would take a zero byte for the end of the text.
    if (const size_t zero = text.find('\0'); zero != std::string_view::npos) {
        errors.Add(file, fmt::format("{}: not a text file (a zero byte)", LineAndColumn(text, zero)));
        return std::nullopt;
    }
    // Shared by both iterators and the handler: the iterators move it, and KeyStart reads it.
    const char* read = text.data();
    json document;
    ContentSax sax(file, text, &read, errors, document);
    // The last two arguments refuse text after the document and allow comments.
    const bool parsed = json::sax_parse(TrackedIterator(text.data(), &read), TrackedIterator(text.data() + text.size(), &read),
                                        &sax, json::input_format_t::json, true, true);
    if (!parsed) {
        errors.Add(file, sax.Failure().empty() ? std::string("cannot parse") : sax.Failure());
        return std::nullopt;
    }
    // Having a document does not mean there were no errors: duplicate keys may have been added on
    // the way.
    return document;
}

std::optional<json> JsonFile::Read(const std::filesystem::path& root, std::string_view file, ContentErrors& errors) {
    const std::optional<std::string> bytes = ReadBytes(root / file);
    if (!bytes) {
        errors.Add(file, "file not found or unreadable");
        return std::nullopt;
    }
    return Parse(file, *bytes, errors);
}

std::optional<std::string> JsonFile::ReadBytes(const std::filesystem::path& path) {
    std::error_code error;
    // Refuses folders and other special files before a stream is opened on them.
    if (!std::filesystem::is_regular_file(path, error)) {
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    // A 20 MB file is read only up to 16 MB and one byte, which is enough for Parse to see that it
    // is too large. If file_size fails, it sets the error that is tested after the read.
    std::string bytes(static_cast<size_t>(std::min<uintmax_t>(std::filesystem::file_size(path, error), MAX_FILE_BYTES + 1)), '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A short read sets the eof and fail bits but not bad, so it is accepted here.
    if (error || in.bad()) {
        return std::nullopt;
    }
    // If the file shrank after its size was taken, this cuts off the unread zero bytes, which
    // Parse would refuse.
    bytes.resize(static_cast<size_t>(in.gcount()));
    return bytes;
}

std::string_view JsonFile::TypeName(const json& value) {
    switch (value.type()) {
        case json::value_t::null:
            return "null";
        case json::value_t::boolean:
            return "a boolean";
        case json::value_t::number_integer:
        case json::value_t::number_unsigned:
        case json::value_t::number_float:
            return "a number";
        case json::value_t::string:
            return "text";
        case json::value_t::array:
            return "a list";
        case json::value_t::object:
            return "an object";
        default:
            return "a binary value";
    }
}

bool JsonFile::ToWhole(const json& value, int64_t low, int64_t high, int64_t& out, std::string& error) {
    if (!value.is_number()) {
        error = fmt::format("expected a whole number, got {}", TypeName(value));
        return false;
    }
    const auto outside = [&] {
        error = fmt::format("{} is outside {}..{}", value.dump(), low, high);
        return false;
    };
    // Must come before the signed case: nlohmann's is_number_integer is also true for unsigned
    // values, and reading 18446744073709551615 as int64_t would give -1.
    if (value.is_number_unsigned()) {
        const uint64_t number = value.get<uint64_t>();
        // A negative high is caught before the cast, which would turn -1 into the largest
        // uint64_t.
        if (high < 0 || number > static_cast<uint64_t>(high)) {
            return outside();
        }
        out = static_cast<int64_t>(number);
        return true;
    }
    if (value.is_number_integer()) {
        const int64_t number = value.get<int64_t>();
        if (number < low || number > high) {
            return outside();
        }
        out = number;
        return true;
    }
    // Reached by numbers written with a point or an exponent: 3.0 and 3e0 equal their floor and
    // pass, 3.5 does not.
    const double number = value.get<double>();
    if (number != std::floor(number)) {
        error = fmt::format("expected a whole number, got a fraction ({})", value.dump());
        return false;
    }
    // 2^63 is the first double past every int64; a double cannot hold INT64_MAX itself.
    if (number < static_cast<double>(low) || number >= 9223372036854775808.0 || number > static_cast<double>(high)) {
        return outside();
    }
    out = static_cast<int64_t>(number);
    return true;
}

bool JsonFile::ToFloat(const json& value, float& out, std::string& error) {
    if (!value.is_number()) {
        error = fmt::format("expected a number, got {}", TypeName(value));
        return false;
    }
    const double number = value.get<double>();
    // Compared as doubles, because converting a double outside float's range is undefined. The
    // negated form also refuses NaN, for which every comparison is false.
    if (!(std::fabs(number) <= static_cast<double>(std::numeric_limits<float>::max()))) {
        error = fmt::format("{} is too large for a float (at most 3.4e38)", value.dump());
        return false;
    }
    out = static_cast<float>(number);
    return true;
}

}  // namespace engine
