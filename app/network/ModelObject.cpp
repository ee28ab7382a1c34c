/*
 * Fills, archives, copies, compares and prints a model by walking its key list, so a field that is
 * not listed takes part in none of these. Values pass through each field's access object as
 * base::Value, which means a field with a reader is copied, compared and archived by its derived
 * value. Printing recurses into nested models and carries the indent level down with it.
 */
#include "app/network/ModelObject.h"

#include "platform/base/Format.h"

namespace {

// Gives null for anything that is not a ModelObject, so other values fall through to the plain
// printing branches.
std::shared_ptr<ModelObject> nestedModel(const base::Value& value) { return value.asObject<ModelObject>(); }

// A field's value in a description: nothing prints as a missing object does.
std::string textOfValue(const base::Value& value) {
    return value.isNull() ? std::string("(null)") : value.description();
}

}  // namespace

void ModelObject::setModelFromJsonDictionary(const base::Dictionary& reply) {
    for (const ModelField* field : fields().all()) {
        const base::Value* value = reply.find(field->name);
        // Skipping null keeps the field's present value; passing it on would make the setter clear
        // the field.
        if (value == nullptr || value->isNull()) continue;
        field->access->set(*this, *value);
    }
}

void ModelObject::encodeWithCoder(fnd::KeyedArchiver& coder) const {
    for (const ModelField* field : fields().all()) coder.encodeObject(field->access->get(*this), field->name);
}

void ModelObject::initWithCoder(const fnd::KeyedUnarchiver& coder) {
    for (const ModelField* field : fields().all()) {
        // A key missing from the archive leaves the field at its default, so archives written
        // before a field was added still load.
        if (coder.containsValueForKey(field->name)) field->access->set(*this, coder.decodeObjectForKey(field->name));
    }
}

std::shared_ptr<ModelObject> ModelObject::copyWithZone() const {
    auto made = std::static_pointer_cast<ModelObject>(makeEmpty());
    for (const ModelField* field : fields().all()) field->access->set(*made, field->access->get(*this));
    return made;
}

bool ModelObject::isEqual(const base::Object& other) const {
    if (this == &other) return true;
    // This check must come before the casts: the field accessors cast the other object to the
    // receiver's class without testing it.
    if (!isOfMyClass(other)) return false;
    const auto& model = static_cast<const ModelObject&>(other);
    for (const ModelField* field : fields().all()) {
        if (!(field->access->get(*this) == field->access->get(model))) return false;
    }
    return true;
}

std::string ModelObject::description() const {
    std::string text;
    writeToDescription(text, 1);
    return text;
}

void ModelObject::writeLineBreakToString(std::string& text, int tabs) {
    text += '\n';
    // A negative count is raised to zero first, since as a size_t it would become a huge length.
    text.append(static_cast<std::size_t>(tabs > 0 ? tabs : 0), '\t');
}

void ModelObject::writeToDescription(std::string& text, int indent) const {
    text += base::format("<%@ %p", className(), static_cast<const void*>(this));
    for (const ModelField* field : fields().all()) {
        base::Value value = field->access->get(*this);
        writeLineBreakToString(text, indent);
        if (auto nested = nestedModel(value)) {
            // The nested model's own header stands in place of the field name, and its fields go
            // one level deeper.
            nested->writeToDescription(text, indent + 1);
        } else if (const base::Array* items = value.asArray()) {
            text += field->name + " =";
            for (const base::Value& item : *items) {
                writeLineBreakToString(text, indent + 1);
                if (auto model = nestedModel(item)) model->writeToDescription(text, indent + 2);
                else text += item.description();
            }
        } else if (const base::Dictionary* entries = value.asDictionary()) {
            text += field->name + " =";
            for (const auto& [key, item] : *entries) {
                writeLineBreakToString(text, indent);
                // The extra tab puts entries one level below the field name, as array items are:
                // at indent 1 they start after two tabs.
                text += "\t" + key + " = ";
                if (auto model = nestedModel(item)) model->writeToDescription(text, indent + 2);
                else text += item.description();
            }
        } else {
            text += field->name + " = " + textOfValue(value);
        }
    }
    text += '>';
}
