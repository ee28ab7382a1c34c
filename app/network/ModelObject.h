#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "app/network/ModelFields.h"
#include "platform/foundation/KeyedArchiver.h"

// The base of reply models filled key by key from a reply dictionary: every
// field of the class's key list (ModelFields.h) whose reply value is present
// and not null is set; other reply keys are ignored and missing ones leave
// the field as it was. Archivable, copyable, comparable, hashable and
// describable through the same list.
class ModelObject : public ReflectiveModel, public fnd::Coding {
public:
    // The key names of the receiver's class.
    std::vector<std::string> allKeys() const { return fields().names(); }
    // Enumerating a model enumerates its key names, in the key list's order
    // (countByEnumeratingWithState:objects:count:): for (key : model).
    std::vector<std::string>::const_iterator begin() const { return fields().names().begin(); }
    std::vector<std::string>::const_iterator end() const { return fields().names().end(); }

    void setModelFromJsonDictionary(const base::Dictionary& reply);
    void fillFromReply(const base::Dictionary& reply) override { setModelFromJsonDictionary(reply); }

    // Keyed archiving of every key (the class registers itself with the
    // archiver when its key list is first built).
    void encodeWithCoder(fnd::KeyedArchiver& coder) const override;
    void initWithCoder(const fnd::KeyedUnarchiver& coder);

    // copyWithZone: a new object of the same class with every key's value
    // set from this one (a nested model is shared, not copied).
    std::shared_ptr<ModelObject> copyWithZone() const;
    std::shared_ptr<ModelObject> copy() const { return copyWithZone(); }

    // Equal: the same object, or an object of this class (or a subclass) whose
    // every key has an equal value (two absent values are equal).
    bool isEqual(const base::Object& other) const override;
    std::size_t hash() const { return fields().hash(); }

    // "<ClassName 0x…" then one line per key at indent level 1, then ">".
    std::string description() const override;
    // Appends the description at the indent level to `description`.
    void writeToDescription(std::string& description, int indent) const;
    static void writeLineBreakToString(std::string& text, int tabs);

    template <class T>
    static void registerModelClass() {
        fnd::ArchivableClasses::registerClass(base::classNameOf<T>(), [](const fnd::KeyedUnarchiver& coder) {
            auto made = std::make_shared<T>();
            made->initWithCoder(coder);
            return std::static_pointer_cast<base::Object>(made);
        });
    }
};
