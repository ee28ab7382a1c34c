#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/kit/frame/BaseScreen.h"
#include "app/settings/help/FAQModel.h"
#include "app/storage/WSOperation.h"
#include "platform/ui/table/TableView.h"
#include "platform/ui/table/TableViewCell.h"

namespace ui {
class ImageView;
class Label;
}

// A row of the help list, from its interface file "FAQViewCell": the
// question's title. Its reuse identifier is its class name.
class FAQViewCell : public ui::TableViewCell {
public:
    static constexpr const char* kInterfaceFileName = "FAQViewCell";

    static std::shared_ptr<FAQViewCell> create();
    // The first object of the interface file "FAQViewCell".
    static std::shared_ptr<FAQViewCell> loadFromNib(ui::Responder* owner = nullptr);
    std::string className() const override { return "FAQViewCell"; }
    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }

protected:
    FAQViewCell() : ui::TableViewCell(ui::TableViewCellStyle::Default, "FAQViewCell") {}
    void didCreate() override;

private:
    std::shared_ptr<ui::Label> titleLabel_;
};

// The user help, "用户帮助": the questions of the old web service's
// "GetHelpList", fetched at every opening and shown last first; a tap opens
// the question's answer. A failed call leaves the list as it was.
class FAQViewController : public kit::BaseScreen,
                          public ui::TableViewDataSource,
                          public ui::TableViewDelegate,
                          public WSOperationDelegate {
public:
    static constexpr const char* kTitle = "用户帮助";
    static constexpr std::int32_t kHelpListType = 5;
    static constexpr double kRowHeight = 44;

    static std::shared_ptr<FAQViewController> create();
    ~FAQViewController() override;
    std::string className() const override { return "FAQViewController"; }
    unsigned supportedInterfaceOrientations() override { return ui::kOrientationMaskPortrait; }

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void loadFAQList();
    void backBtnSelect();

    long numberOfRowsInSection(ui::TableView&, long) override { return static_cast<long>(faqList_.size()); }
    ui::TableViewCellPtr cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return kRowHeight; }
    void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) override;

    void wsopt(WSOperation& operation, const base::Value& info) override;
    bool wsopt(WSOperation&, const fnd::Error&) override { return true; }

    const std::vector<std::shared_ptr<FAQModel>>& faqList() const { return faqList_; }
    const std::shared_ptr<ui::TableView>& faqTableView() const { return faqTableView_; }
    const std::shared_ptr<ui::ImageView>& headBg() const { return headBg_; }
    // The question a row shows: the list read from its end.
    std::shared_ptr<FAQModel> questionAtRow(long row) const;

protected:
    FAQViewController() : kit::BaseScreen("FAQViewController") {}

private:
    std::vector<std::shared_ptr<FAQModel>> faqList_;
    std::shared_ptr<ui::TableView> faqTableView_;
    std::shared_ptr<ui::ImageView> headBg_;
};
