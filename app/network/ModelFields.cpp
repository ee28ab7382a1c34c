/*
 * Flattens a class's own fields and its ancestors' into one list, then derives the names and the
 * hash from it in the same order. Look-ups by name walk that list, and two helpers tell which
 * reply values a scalar or text field can take.
 */
#include "app/network/ModelFields.h"

#include <functional>

ModelFields::ModelFields(std::string className, const ModelFields* parent, std::vector<ModelField> own)
    : className_(std::move(className)), own_(std::move(own)) {
    // These pointers stay valid because own_ is not changed afterwards and the object can't be
    // copied.
    for (const auto& field : own_) all_.push_back(&field);
    if (parent != nullptr) {
        for (const ModelField* field : parent->all()) all_.push_back(field);
    }
    names_.reserve(all_.size());
    for (const ModelField* field : all_) names_.push_back(field->name);
    // Taken from the key list only, so every instance of the class hashes alike.
    std::size_t h = 0;
    for (const ModelField* field : all_) h = h * 31 + std::hash<std::string>{}(field->name);
    hash_ = h;
}

const ModelField* ModelFields::find(std::string_view name) const {
    for (const ModelField* field : all_) {
        // The first match wins, so a class's own field hides an ancestor's of the same name.
        if (field->name == name) return field;
    }
    return nullptr;
}

const ModelFields& ModelFields::none() {
    static const ModelFields* empty = new ModelFields(std::string(), nullptr, {});
    return *empty;
}

namespace model_fields_detail {

bool fitsScalar(const base::Value& v) { return v.isNumber() || v.isString(); }

std::optional<std::string> textOf(const base::Value& v) {
    if (const std::string* text = v.asString()) return *text;
    if (v.isNumber()) return v.description();
    return std::nullopt;
}

}  // namespace model_fields_detail
