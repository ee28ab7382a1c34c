/*
 * Fetches the help questions and lists them in reverse order. viewDidLoad builds an empty table
 * and starts the call; the reply arrives in wsopt, which refills faqList_ and reloads the table.
 * faqList_ keeps the order of the reply, and only questionAtRow turns it round. Both the cells and
 * the taps go through that method, so the question opened is the one shown in the row.
 */
#include "app/settings/help/FAQViewController.h"

#include <vector>

#include "app/account/signin/AccountScreenFrame.h"
#include "app/kit/frame/FrameMetrics.h"
#include "app/settings/help/HelpPages.h"
#include "app/settings/help/FAQDetailViewController.h"
#include "platform/sdk/analytics/AppAnalytics.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/nib/NibRegistry.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

namespace {

constexpr double kQuestionsTop = 44;

}  // namespace

// ---- FAQViewCell ----

std::shared_ptr<FAQViewCell> FAQViewCell::create() { return adopt(new FAQViewCell()); }

// The layout is built in code, so a builder is registered under the interface file's name the
// first time it is needed. Later calls find the entry and go straight to loading; the cell is the
// first and only object the builder returns.
std::shared_ptr<FAQViewCell> FAQViewCell::loadFromNib(ui::Responder* owner) {
    if (!ui::NibRegistry::contains(kInterfaceFileName)) {
        ui::NibRegistry::add(kInterfaceFileName,
                             [](ui::Responder*) { return std::vector<std::shared_ptr<ui::View>>{create()}; });
    }
    return ui::NibRegistry::loadFirst<FAQViewCell>(kInterfaceFileName, owner);
}

void FAQViewCell::didCreate() {
    ui::TableViewCell::didCreate();
    // Leaves a margin of 15 points on both sides, hence the 30 taken off the width.
    titleLabel_ = ui::Label::create(ui::Rect(15, 0, kit::screenWidth() - 30, FAQViewController::kRowHeight));
    titleLabel_->setName("titleLabel");
    titleLabel_->setFont(ui::Font::systemFontOfSize(15));
    titleLabel_->setTextColor(ui::Color::rgb255(51, 51, 51));
    contentView()->addSubview(titleLabel_);
}

// ---- FAQViewController ----

std::shared_ptr<FAQViewController> FAQViewController::create() {
    return std::shared_ptr<FAQViewController>(new FAQViewController());
}

// Ends the call that may still be running for this screen, so no reply is delivered to a destroyed
// object. The raw address is used because sharedFromThis no longer works once the last owner is
// gone.
FAQViewController::~FAQViewController() { DownloadOperation::cancelDownloadByIdentity(this); }

void FAQViewController::viewDidLoad() {
    kit::BaseScreen::viewDidLoad();
    account_frame::extendUnderStatusBar(*view());
    auto self = sharedFromThis<FAQViewController>();
    view()->setBackgroundColor(ui::Color::rgb255(239, 239, 239));
    const ui::Rect bounds = view()->bounds();
    // Adding origin.y makes up for bounds that do not start at 0. Where kBarHeight equals
    // kQuestionsTop, the two cancel out and the bottom edge falls at height + origin.y, which is
    // the bottom of the bounds.
    faqTableView_ = ui::TableView::create(ui::Rect(0, kQuestionsTop, 320, bounds.size.height - kit::kBarHeight + bounds.origin.y));
    faqTableView_->setName("faqTableView");
    faqTableView_->setBackgroundColor(ui::Color::clearColor());
    faqTableView_->setSeparatorStyle(ui::SeparatorStyle::None);
    faqTableView_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self));
    faqTableView_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(self));
    view()->addSubview(faqTableView_);
    auto headBar = help_pages::buildHeadBg(*view(), kTitle, 320);
    headBg_ = headBar.headBg;
    headBar.back->addTarget(self, &FAQViewController::backBtnSelect, ui::ControlEvent::TouchUpInside);
    // Started last, because the reply handler reloads faqTableView_ and needs it to exist.
    loadFAQList();
}

void FAQViewController::viewDidAppear(bool animated) {
    kit::BaseScreen::viewDidAppear(animated);
    sdk::AppAnalytics::beginLogPageView(className());
}

void FAQViewController::viewWillDisappear(bool animated) {
    kit::BaseScreen::viewWillDisappear(animated);
    sdk::AppAnalytics::endLogPageView(className());
}

void FAQViewController::loadFAQList() {
    // Drops this screen's earlier call first, so calling loadFAQList again does not leave two
    // requests running side by side.
    DownloadOperation::cancelDownloadByDelegate(this);
    WSOperation::operationWithType(kHelpListType, sharedFromThis<FAQViewController>())->doAsyncConnnect();
}

void FAQViewController::backBtnSelect() {
    if (auto navigation = navigationController()) {
        navigation->popViewControllerAnimated(ui::Animated::Yes);
    } else {
        dismissViewControllerAnimated(ui::Animated::Yes);
    }
}

void FAQViewController::wsopt(WSOperation&, const base::Value& info) {
    const base::Value* list = info.asDictionary() ? info.asDictionary()->find("list") : nullptr;
    // Only a reply with an array under "list" replaces the questions. An empty array clears them,
    // while a missing "list" or one of another type keeps the old ones.
    if (list && list->asArray()) {
        faqList_.clear();
        for (const auto& element : *list->asArray()) {
            // Entries that are not dictionaries are skipped rather than failing the whole reply: a
            // dictionary, a number and another dictionary give two questions.
            if (!element.asDictionary()) continue;
            if (auto question = DicElement::elementWithDic<FAQModel>(&element)) faqList_.push_back(question);
        }
    }
    faqTableView_->reloadData();
}

// With three questions, row 0 gives index 2 and row 2 gives index 0. A row past the end makes the
// unsigned subtraction wrap to a huge index, and so does any row of an empty list; at() then
// throws std::out_of_range instead of reading outside the vector.
std::shared_ptr<FAQModel> FAQViewController::questionAtRow(long row) const {
    return faqList_.at(faqList_.size() - 1 - static_cast<std::size_t>(row));
}

ui::TableViewCellPtr FAQViewController::cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) {
    // The identifier must match the one FAQViewCell passes to its base constructor, otherwise no
    // cell would be found for reuse.
    auto cell = std::dynamic_pointer_cast<FAQViewCell>(table.dequeueReusableCellWithIdentifier("FAQViewCell"));
    if (!cell) {
        // The backgrounds and the separator are added only to a new cell. Done for reused cells
        // too, this would stack another line on the cell each time it came back.
        cell = FAQViewCell::loadFromNib(this);
        const double width = kit::screenWidth();
        auto background = ui::View::create(ui::Rect(0, 0, width, kRowHeight));
        background->setBackgroundColor(ui::Color::rgb255(239, 239, 239));
        cell->setBackgroundView(background);
        auto selected = ui::View::create(ui::Rect(0, 0, width, kRowHeight));
        selected->setBackgroundColor(ui::Color::rgb255(200, 200, 200));
        cell->setSelectedBackgroundView(selected);
        cell->textLabel()->setBackgroundColor(ui::Color::clearColor());
        auto line = ui::ImageView::create(ui::Rect(5, 43, 310, 1.5));
        line->setImage(ui::Image::imageNamed("Public-segmentationLine.png"));
        cell->contentView()->addSubview(line);
    }
    // Set for new and reused cells alike, since a reused one still carries the title of its former
    // row.
    cell->titleLabel()->setText(questionAtRow(indexPath.row)->title);
    return cell;
}

void FAQViewController::didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath) {
    auto detail = FAQDetailViewController::create();
    // Must come before the push, because the detail screen reads its question while its view
    // loads. Without a navigation controller the tap opens nothing.
    detail->setFaq(questionAtRow(indexPath.row));
    if (auto navigation = navigationController()) navigation->pushViewController(detail, ui::Animated::Yes);
}
