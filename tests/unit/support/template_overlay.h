// A template described by how it differs from another: a JSON object holding only the fields
// that change, in the dump's names, merged over the template's dump and read back as `build`
// reads a dump. A fixture then stays a few lines long and names what it is about.
#pragma once

#include <string>
#include <string_view>

#include "base/json.h"
#include "template/application_template.h"
#include "template/template_json.h"

namespace appgen::test {

// Objects are merged member by member and arrays element by element from the first (a shorter
// array leaves the elements after it); anything else replaces the value. A member the dump
// does not have is refused, so a misspelt field cannot go unnoticed.
inline bool mergeJson(JsonValue& into, const JsonValue& from, const std::string& path,
                      std::string& error) {
    using Kind = JsonValue::Kind;
    if (into.kind == Kind::Object && from.kind == Kind::Object) {
        for (std::size_t i = 0; i < from.keys.size(); ++i) {
            const std::string& key = from.keys[i];
            std::size_t j = 0;
            while (j < into.keys.size() && into.keys[j] != key)
                ++j;
            if (j == into.keys.size()) {
                error = path + key + ": no such field";
                return false;
            }
            if (!mergeJson(into.items[j], from.items[i], path + key + ".", error)) return false;
        }
        return true;
    }
    if (into.kind == Kind::Array && from.kind == Kind::Array) {
        for (std::size_t i = 0; i < from.items.size(); ++i) {
            const std::string at = path + "[" + std::to_string(i) + "]";
            if (i >= into.items.size()) {
                error = at + ": past the end";
                return false;
            }
            if (!mergeJson(into.items[i], from.items[i], at + ".", error)) return false;
        }
        return true;
    }
    into = from;
    return true;
}

inline bool overlayTemplate(ApplicationTemplate& tmpl, std::string_view overlay,
                            std::string& error) {
    constexpr JsonLimits Limits{MaxTemplateJsonSize, 32, 1u << 20, 4096};
    JsonValue root, changes;
    if (!parseJson(templateToJson(tmpl), Limits, root, error) ||
        !parseJson(overlay, Limits, changes, error) || !mergeJson(root, changes, "", error))
        return false;
    return templateFromJson(printJson(root), tmpl, error);
}

} // namespace appgen::test
