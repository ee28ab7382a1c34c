#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/ui/table/TableView.h"
#include "platform/ui/table/TableViewCell.h"

namespace ui {
class ImageView;
class Label;
class TableView;
class TableViewDataSource;
class TableViewDelegate;
struct Rect;
}  // namespace ui

// What the hot and followed rows share: the column's 140 × 70 picture at
// the left, its 14-point title at (150, 22) and the separator under the
// row. Each row adds its own marks.
class QVLiveColumnCell : public ui::TableViewCell {
public:
    // The picture (placeholder "defaultList.png") and the title.
    void showColumn(const std::optional<std::string>& pictureURL, const std::optional<std::string>& title);
    const std::shared_ptr<ui::ImageView>& logoImgView() const { return logoImgView_; }
    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }

protected:
    explicit QVLiveColumnCell(std::string reuseIdentifier);
    void didCreate() override;

private:
    std::shared_ptr<ui::ImageView> logoImgView_;
    std::shared_ptr<ui::Label> titleLabel_;
};

// What a tab with a bar under its table observes of that table: its
// "frame", so the bar keeps right below it.
class ProgrammeTabTableObserver {
public:
    virtual ~ProgrammeTabTableObserver() = default;
    virtual void observeValueForKeyPath(std::string_view keyPath) = 0;
};

// A programme tab's table: every change of its frame is told to its
// observer under the key "frame".
class ProgrammeTabTable : public ui::TableView {
public:
    static std::shared_ptr<ProgrammeTabTable> create(const ui::Rect& frame);
    std::string className() const override { return "ProgrammeTabTable"; }
    void setFrameObserver(std::weak_ptr<ProgrammeTabTableObserver> observer) { observer_ = std::move(observer); }
    void setFrame(const ui::Rect& frame) override;

protected:
    explicit ProgrammeTabTable(const ui::Rect& frame) : ui::TableView(frame, ui::TableViewStyle::Plain) {}

private:
    std::weak_ptr<ProgrammeTabTableObserver> observer_;
};

// A tab's table without separators, filling the frame, with the tab as its
// data source and delegate (and, when given, the observer of its frame).
std::shared_ptr<ui::TableView> makeProgrammeTabTable(const ui::Rect& frame, const std::string& name,
                                                     const std::shared_ptr<ui::TableViewDataSource>& dataSource,
                                                     const std::shared_ptr<ui::TableViewDelegate>& delegate,
                                                     std::weak_ptr<ProgrammeTabTableObserver> frameObserver = {});
