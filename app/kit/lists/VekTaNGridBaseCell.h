#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/nib/NibRegistry.h"
#include "platform/ui/table/TableView.h"
#include "platform/ui/views/View.h"

// The base of every grid cell: its grid position (row = grid row, section
// = column), its reuse identifier (the class name), loading from an
// interface file, and touch reports to the grid's delegate.
//
// Subclasses declare `static constexpr const char* kClassName` and return
// it from className(), so the class-level identifier and the interface
// file named after the class can be found without an instance.
class VekTaNGridBaseCell : public ui::View {
public:
    static constexpr const char* kClassName = "VekTaNGridBaseCell";
    static std::shared_ptr<VekTaNGridBaseCell> create(const ui::Rect& frame = {});
    // initWithFrame:
    static std::shared_ptr<VekTaNGridBaseCell> initWithFrame(const ui::Rect& frame);
    std::string className() const override { return kClassName; }

    // +reuseIdentifier: the name of the class T.
    template <class T = VekTaNGridBaseCell>
    static std::string reuseIdentifierOf() {
        return T::kClassName;
    }
    // -reuseIdentifier: the identifier of this cell's class.
    std::string reuseIdentifier() const { return className(); }

    // +cell: the interface file named after the class T.
    template <class T>
    static std::shared_ptr<T> cell() {
        return cellForNibName<T>(T::kClassName);
    }
    // The first top-level object of the file that is a T (or a subclass);
    // nothing when there is none.
    template <class T>
    static std::shared_ptr<T> cellForNibName(const std::string& name) {
        return ui::NibRegistry::loadFirst<T>(name);
    }

    const std::optional<ui::IndexPath>& indexPath() const { return indexPath_; }
    void setIndexPath(std::optional<ui::IndexPath> indexPath) { indexPath_ = std::move(indexPath); }

    // Every touch that begins and ends on a cell reports a selection to the
    // grid's delegate, whether or not the finger moved; the touches go no
    // further.
    void touchesBegan(const ui::TouchSet& touches, const ui::Event* event) override;
    void touchesEnded(const ui::TouchSet& touches, const ui::Event* event) override;

protected:
    using ui::View::View;

private:
    std::optional<ui::IndexPath> indexPath_;
};
