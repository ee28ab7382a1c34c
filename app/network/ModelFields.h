#pragma once

// The declarative field registry of the reply models. A model class lists its
// reply keys once, one line per field, and the three model bases (ModelObject,
// DicElement, BaseOfDravinModel) fill, copy, compare, archive and describe it
// through that list:
//
//   class ChannelModel : public ModelClass<ChannelModel, ModelObject> {
//   public:
//       std::string channel_id;
//       float peak_value = 0;
//       static void describeFields(ModelFieldList<ChannelModel>& f) {
//           f.field("channel_id", &ChannelModel::channel_id);
//           f.field("peak_value", &ChannelModel::peak_value);
//       }
//   };
//
// A class's key list is its own fields in the order listed, then those of each
// ancestor below the base (nearest first). Field types: std::string,
// std::optional<std::string>, 32/64-bit integers, float, double, bool,
// base::Value (anything, kept as it came) and std::shared_ptr<M> of another
// model (filled from a nested dictionary).
//
// Writing a reply value into a field converts as key-value coding does: a
// number or numeric text given to a number field becomes that number
// (leading-number rule: "12.5" → 12.5), a number given to a text field becomes
// its text form ("5"), a bool field takes boolValue(); a container given to a
// text or number field is ignored rather than forced into it.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/base/Object.h"
#include "platform/base/Value.h"

class ReflectiveModel;

// Reads and writes one field of a model object as a base::Value.
class ModelFieldAccess {
public:
    virtual ~ModelFieldAccess() = default;
    virtual base::Value get(const ReflectiveModel& model) const = 0;
    virtual void set(ReflectiveModel& model, const base::Value& value) const = 0;
};

struct ModelField {
    std::string name;
    std::shared_ptr<const ModelFieldAccess> access;
};

// The key list of one model class.
class ModelFields {
public:
    ModelFields(std::string className, const ModelFields* parent, std::vector<ModelField> own);
    ModelFields(const ModelFields&) = delete;
    ModelFields& operator=(const ModelFields&) = delete;

    const std::string& className() const { return className_; }
    // The fields this class itself declares, in the order listed.
    const std::vector<ModelField>& own() const { return own_; }
    // Own fields first, then each ancestor's (nearest first).
    const std::vector<const ModelField*>& all() const { return all_; }
    // A field of all() by name; nullptr when the model has none.
    const ModelField* find(std::string_view name) const;
    const std::vector<std::string>& names() const { return names_; }
    // The same for every class with the same key list: equal models hash equally.
    std::size_t hash() const { return hash_; }

    // The empty list of a base.
    static const ModelFields& none();

private:
    std::string className_;
    std::vector<ModelField> own_;
    std::vector<const ModelField*> all_;
    std::vector<std::string> names_;
    std::size_t hash_ = 0;
};

// The root of the three model bases: a platform object that knows its key
// list and how to make an empty object of its own class.
class ReflectiveModel : public base::Object {
public:
    virtual const ModelFields& fields() const = 0;
    virtual std::shared_ptr<ReflectiveModel> makeEmpty() const = 0;
    // Fills the object from a reply dictionary by its base's rule (nested
    // model fields use it).
    virtual void fillFromReply(const base::Dictionary& reply) = 0;
    // Whether `other` is of this object's class or of a subclass of it.
    virtual bool isOfMyClass(const base::Object& other) const = 0;

    // The key list of a base itself: empty.
    static const ModelFields& modelFields() { return ModelFields::none(); }
    // Called once per model class when its key list is built; a base that
    // needs to know its classes (archiving) hides this with its own.
    template <class T>
    static void registerModelClass() {}
};

namespace model_fields_detail {

template <class T>
struct IsSharedModel : std::false_type {};
template <class M>
struct IsSharedModel<std::shared_ptr<M>> : std::is_base_of<ReflectiveModel, M> {};

bool fitsScalar(const base::Value& v);
std::optional<std::string> textOf(const base::Value& v);

template <class M>
void assign(M& field, const base::Value& v) {
    if constexpr (std::is_same_v<M, std::string>) {
        if (v.isNull()) field.clear();
        else if (auto text = textOf(v)) field = std::move(*text);
    } else if constexpr (std::is_same_v<M, std::optional<std::string>>) {
        if (v.isNull()) field.reset();
        else if (auto text = textOf(v)) field = std::move(*text);
    } else if constexpr (std::is_same_v<M, bool>) {
        if (v.isNull()) field = false;
        else if (fitsScalar(v)) field = v.boolValue();
    } else if constexpr (std::is_integral_v<M>) {
        if (v.isNull()) field = 0;
        else if (fitsScalar(v)) field = static_cast<M>(sizeof(M) <= 4 ? v.intValue() : v.integerValue());
    } else if constexpr (std::is_same_v<M, float>) {
        if (v.isNull()) field = 0;
        else if (fitsScalar(v)) field = v.floatValue();
    } else if constexpr (std::is_same_v<M, double>) {
        if (v.isNull()) field = 0;
        else if (fitsScalar(v)) field = v.doubleValue();
    } else if constexpr (std::is_same_v<M, base::Value>) {
        field = v;
    } else if constexpr (std::is_same_v<M, base::Array>) {
        if (v.isNull()) field.clear();
        else if (const base::Array* items = v.asArray()) field = *items;
    } else if constexpr (IsSharedModel<M>::value) {
        using Model = typename M::element_type;
        if (v.isNull()) {
            field.reset();
        } else if (auto object = v.asObject<Model>()) {
            field = std::move(object);
        } else if (const base::Dictionary* nested = v.asDictionary()) {
            auto made = Model::create();
            made->fillFromReply(*nested);
            field = std::move(made);
        }
    } else {
        static_assert(sizeof(M) == 0, "unsupported model field type");
    }
}

template <class M>
base::Value read(const M& field) {
    if constexpr (std::is_same_v<M, std::optional<std::string>>) {
        return field ? base::Value(*field) : base::Value();
    } else if constexpr (IsSharedModel<M>::value) {
        return field ? base::Value(std::static_pointer_cast<base::Object>(field)) : base::Value();
    } else {
        return base::Value(field);
    }
}

template <class T, class M>
class MemberAccess final : public ModelFieldAccess {
public:
    explicit MemberAccess(M T::*member) : member_(member) {}
    base::Value get(const ReflectiveModel& model) const override {
        return read(static_cast<const T&>(model).*member_);
    }
    void set(ReflectiveModel& model, const base::Value& value) const override {
        assign(static_cast<T&>(model).*member_, value);
    }

private:
    M T::*member_;
};

// A field whose reads go through the model's own reader (a value derived
// from others) while writes set the member.
template <class T, class M, class R>
class ReaderAccess final : public ModelFieldAccess {
public:
    ReaderAccess(M T::*member, R (T::*reader)() const) : member_(member), reader_(reader) {}
    base::Value get(const ReflectiveModel& model) const override {
        return read((static_cast<const T&>(model).*reader_)());
    }
    void set(ReflectiveModel& model, const base::Value& value) const override {
        assign(static_cast<T&>(model).*member_, value);
    }

private:
    M T::*member_;
    R (T::*reader_)() const;
};

}  // namespace model_fields_detail

// Collects the fields of class T, one call per field.
template <class T>
class ModelFieldList {
public:
    template <class M>
    ModelFieldList& field(std::string name, M T::*member) {
        fields_.push_back(
            ModelField{std::move(name), std::make_shared<model_fields_detail::MemberAccess<T, M>>(member)});
        return *this;
    }
    // A field read by name through `reader`, so every reader of the key
    // (descriptions, copies, look-ups by name) gets the derived value.
    template <class M, class R>
    ModelFieldList& field(std::string name, M T::*member, R (T::*reader)() const) {
        fields_.push_back(ModelField{std::move(name),
                                     std::make_shared<model_fields_detail::ReaderAccess<T, M, R>>(member, reader)});
        return *this;
    }
    std::vector<ModelField> take() { return std::move(fields_); }

private:
    std::vector<ModelField> fields_;
};

// Gives model class T (derived from Parent, one of the bases or a model
// derived from one) its key list, built once on first use from
// T::describeFields, and what the bases need of it.
template <class T, class Parent>
class ModelClass : public Parent {
public:
    static std::shared_ptr<T> create() {
        initialize();
        return std::make_shared<T>();
    }

    // Builds the class's entry of the key registry on its first use (later
    // calls find it made).
    static void initialize() { modelFields(); }

    static const ModelFields& modelFields() {
        static const ModelFields* fields = [] {
            ModelFieldList<T> list;
            T::describeFields(list);
            auto* made = new ModelFields(base::classNameOf<T>(), &Parent::modelFields(), list.take());
            Parent::template registerModelClass<T>();
            return made;
        }();
        return *fields;
    }

    const ModelFields& fields() const override { return modelFields(); }
    std::shared_ptr<ReflectiveModel> makeEmpty() const override { return create(); }
    bool isOfMyClass(const base::Object& other) const override { return dynamic_cast<const T*>(&other) != nullptr; }
};
