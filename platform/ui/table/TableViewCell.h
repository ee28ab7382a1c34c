/*
 * Models one table row as a view that owns its parts through shared pointers and keeps its look in
 * a few plain fields. Cells come from create, and didCreate is the hook apart from the
 * constructor. Setters either only record a value or, as with the accessory type, also ask for a
 * layout pass, so placement belongs to layoutSubviews. The table drives selection, highlight and
 * the delete confirmation from outside.
 */
#pragma once

#include <memory>
#include <string>

#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"
#include "platform/ui/views/View.h"

namespace ui {

// The numbers in these four enums equal UIKit's raw values, so a raw integer converts by a plain
// cast; renumbering would silently change its meaning.
enum class TableViewCellStyle { Default = 0, Value1 = 1, Value2 = 2, Subtitle = 3 };
enum class CellAccessoryType { None = 0, DisclosureIndicator = 1, DetailDisclosureButton = 2, Checkmark = 3 };
// Default is 3, not 0, and a new cell starts as Blue, so zero-initialising this type would mean no
// selection look.
enum class CellSelectionStyle { None = 0, Blue = 1, Gray = 2, Default = 3 };
enum class CellEditingStyle { None = 0, Delete = 1, Insert = 2 };

// A row of a table view (UITableViewCell). The content view holds the
// image view and the labels (laid out by the cell's style) and whatever
// the application adds; the accessory sits at the right. The swipe-to-
// delete confirmation is a button named "deleteConfirmation" at the right.
class TableViewCell : public View {
public:
    static std::shared_ptr<TableViewCell> create(TableViewCellStyle style = TableViewCellStyle::Default,
                                                 std::string reuseIdentifier = {});
    std::string className() const override { return "UITableViewCell"; }

    // There is no setter: the style is fixed at construction.
    TableViewCellStyle style() const { return style_; }
    const std::string& reuseIdentifier() const { return reuseIdentifier_; }
    void setReuseIdentifier(std::string id) { reuseIdentifier_ = std::move(id); }
    // Called when the table hands the cell out again from its reuse pool.
    virtual void prepareForReuse() {}

    const std::shared_ptr<View>& contentView() const { return contentView_; }
    const std::shared_ptr<Label>& textLabel() const { return textLabel_; }
    // nullptr for the default style.
    const std::shared_ptr<Label>& detailTextLabel() const { return detailTextLabel_; }
    const std::shared_ptr<ImageView>& imageView() const { return imageView_; }

    CellAccessoryType accessoryType() const { return accessoryType_; }
    void setAccessoryType(CellAccessoryType t) { accessoryType_ = t; setNeedsLayout(); }
    const std::shared_ptr<View>& accessoryView() const { return accessoryView_; }
    void setAccessoryView(std::shared_ptr<View> v);
    CellSelectionStyle selectionStyle() const { return selectionStyle_; }
    void setSelectionStyle(CellSelectionStyle s) { selectionStyle_ = s; }
    const std::shared_ptr<View>& backgroundView() const { return backgroundView_; }
    void setBackgroundView(std::shared_ptr<View> v);
    const std::shared_ptr<View>& selectedBackgroundView() const { return selectedBackgroundView_; }
    void setSelectedBackgroundView(std::shared_ptr<View> v);

    bool isSelected() const { return selected_; }
    // Default arguments on a virtual method follow the static type of the call. An override should
    // repeat Animated::No, or the same call would animate or not depending on the pointer's type.
    virtual void setSelected(bool selected, Animated animated = Animated::No);
    bool isHighlighted() const { return highlighted_; }
    virtual void setHighlighted(bool highlighted, Animated animated = Animated::No);

    // Swipe-to-delete (the table view drives these).
    bool showingDeleteConfirmation() const { return static_cast<bool>(deleteButton_); }
    // Null while no confirmation shows, since the pointer itself is the showing flag.
    const std::shared_ptr<Button>& deleteConfirmationButton() const { return deleteButton_; }
    void showDeleteConfirmation(const std::string& title, std::function<void()> onConfirm);
    void hideDeleteConfirmation();

    void layoutSubviews() override;
    std::string describeContent() const override;

    static constexpr double kAccessoryWidth = 20;
    static constexpr double kDeleteButtonWidth = 82;

protected:
    TableViewCell(TableViewCellStyle style, std::string reuseIdentifier);
    // Kept apart from the constructor because no shared_ptr to the cell exists while the
    // constructor runs.
    void didCreate() override;

private:
    void updateBackgrounds();

    TableViewCellStyle style_;
    std::string reuseIdentifier_;
    std::shared_ptr<View> contentView_;
    std::shared_ptr<Label> textLabel_, detailTextLabel_;
    std::shared_ptr<ImageView> imageView_;
    CellAccessoryType accessoryType_ = CellAccessoryType::None;
    std::shared_ptr<View> accessoryView_;
    CellSelectionStyle selectionStyle_ = CellSelectionStyle::Blue;
    std::shared_ptr<View> backgroundView_, selectedBackgroundView_;
    // Two independent flags, so a cell can be selected and highlighted at once.
    bool selected_ = false, highlighted_ = false;
    std::shared_ptr<Button> deleteButton_;
};

using TableViewCellPtr = std::shared_ptr<TableViewCell>;

}  // namespace ui
