/*
 * Shows the on-demand channels as a table and opens a sub-channel's programme list. Loading the
 * view builds the table, puts the loading panel over it and asks for the channel list; the reply
 * lands in myArray_, which the row count, the row heights, the cells and the button taps all read.
 * Each cell is laid out by hand from its channel's "sub" array, and rowHeightFor has to agree with
 * that layout. A button carries its row in its tag and its own list address, and
 * pushDianBoListView turns these into a configured list screen.
 */
#include "app/video/ondemand/DianBoMainViewController.h"

#include <algorithm>

#include "app/kit/frame/BackByTag.h"
#include "app/kit/frame/BaseScreenBuilders.h"
#include "app/kit/frame/FrameMetrics.h"
#include "app/kit/frame/ProgressPanel.h"
#include "app/kit/frame/QVHTTPResponseProgress.h"
#include "app/network/NullSafe.h"
#include "app/network/QVHTTPRequestEngine.h"
#include "app/network/ServerSettings.h"
#include "app/video/ondemand/DianBoListViewController.h"
#include "app/video/ondemand/SubChannelButton.h"
#include "platform/base/Guard.h"
#include "platform/sdk/analytics/AppAnalytics.h"
#include "platform/sdk/imagecache/RemoteImageView.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/table/TableViewCell.h"
#include "platform/ui/text/Font.h"
#include "platform/ui/views/Label.h"

// The constructor is protected, which std::make_shared cannot reach, so the object is made with
// new. It must be owned by a shared pointer because viewDidLoad calls sharedFromThis.
std::shared_ptr<DianBoMainViewController> DianBoMainViewController::create() {
    return std::shared_ptr<DianBoMainViewController>(new DianBoMainViewController());
}

void DianBoMainViewController::viewDidLoad() {
    // The base class goes first: the title bar and content views used below are inherited and not
    // created here.
    BaseOfBelvoViewController::viewDidLoad();
    leftButton_->setHidden(false);
    // No handler is attached here; the tag carries the back action. It is Dismiss because this
    // screen heads its own navigation stack.
    leftButton_->setTag(static_cast<long>(kit::BackTag::Dismiss));
    leftButton_->setImage(ui::Image::imageNamed("Public-BackBtn.png"), ui::ControlState::Normal);
    leftButton_->setImage(ui::Image::imageNamed("Public-BackBtnOn.png"), ui::ControlState::Highlighted);
    titleLabel_->setText(kTitle);
    titleLabel_->setTextColor(ui::Color::whiteColor());
    navBackView_->setImage(ui::Image::imageNamed("Public-NarBar-Image.png"));

    auto self = sharedFromThis<DianBoMainViewController>();
    myTable_ = ui::TableView::create(ui::Rect(ui::Point(), baseContentView_->bounds().size));
    myTable_->setName("channels");
    myTable_->setSeparatorColor(ui::Color::clearColor());
    // The screen owns the table, so the table gets weak references back; strong ones would keep
    // both alive in a cycle.
    myTable_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self));
    myTable_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(self));
    baseContentView_->addSubview(myTable_);
    // Made after the table is added, so that it lies above the rows, and before the request goes
    // out, because both of the request's callbacks use the panel.
    publicProgress_ = makeLoadingPanel(baseContentView_);
    publicProgress_->show(ui::Animated::Yes);
    getDianBoChannelList();
}

void DianBoMainViewController::viewWillAppear(bool animated) {
    // The page view begun here is ended in viewWillDisappear under the same className(), so the
    // two calls have to keep using one name.
    BaseOfBelvoViewController::viewWillAppear(animated);
    sdk::AppAnalytics::beginLogPageView(className());
}

void DianBoMainViewController::viewWillDisappear(bool animated) {
    BaseOfBelvoViewController::viewWillDisappear(animated);
    sdk::AppAnalytics::endLogPageView(className());
}

void DianBoMainViewController::getDianBoChannelList() {
    // The callbacks hold the screen weakly, so a request still running does not keep a dismissed
    // screen alive.
    std::weak_ptr<DianBoMainViewController> weak = sharedFromThis<DianBoMainViewController>();
    QVHTTPRequestEngine::getInstance()->GET(
        ServerSettings::value(ServerSettings::kVodHost) + kChannelListPath, nullptr,
        base::guard(weak,
                    [](DianBoMainViewController& screen, const QVHTTPRequestOperation::Pointer&,
                       const QVHTTPRequestOperation::ResponseObject& reply) {
                        // The optional reply becomes a pointer, null when there is none;
                        // channelsArrived treats null like a reply of the wrong type.
                        screen.channelsArrived(reply ? &*reply : nullptr);
                    }),
        base::guard(weak, [](DianBoMainViewController& screen, const QVHTTPRequestOperation::Pointer&,
                             const fnd::Error& error) {
            // A failure leaves myArray_ and the table as they were; only the panel goes and the
            // error is handed on.
            screen.publicProgress_->hide(ui::Animated::Yes);
            QVHTTPResponseProgress::httpRequestError(error);
        }));
}

void DianBoMainViewController::channelsArrived(const base::Value* reply) {
    // Hidden before the reply is looked at, so the panel also goes away when the reply is
    // unusable.
    publicProgress_->hide(ui::Animated::Yes);
    // A reply that is not a list shows no rows.
    const base::Array* channels = reply ? reply->asArray() : nullptr;
    myArray_ = channels ? *channels : base::Array();
    myTable_->reloadData();
}

double DianBoMainViewController::rowHeightFor(std::size_t subChannels) {
    // Rounds up to whole lines of three: 7 sub-channels give (7 + 2) / 3 = 3 lines and a height of
    // 109 + 33 * 2 = 175. None at all gives 0 lines, which still gets the one-line height of 109.
    const std::size_t lines = (subChannels + 2) / 3;
    return lines <= 1 ? 109 : 109 + kLineStep * static_cast<double>(lines - 1);
}

std::optional<double> DianBoMainViewController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& ip) {
    // Counts the same "sub" array that setUpCell lays out, so the height and the buttons stay in
    // step.
    return rowHeightFor(arrayObjectForKey(myArray_[static_cast<std::size_t>(ip.row)], "sub").size());
}

ui::TableViewCellPtr DianBoMainViewController::cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath& ip) {
    // Each row is built for its channel: its buttons differ from row to row.
    auto cell = ui::TableViewCell::create(ui::TableViewCellStyle::Default, "Default");
    cell->setSelectionStyle(ui::CellSelectionStyle::None);
    const auto row = static_cast<std::size_t>(ip.row);
    // A row beyond the list gets an empty cell instead of an out-of-range read.
    if (row < myArray_.size()) setUpCell(*cell, row);
    return cell;
}

void DianBoMainViewController::setUpCell(ui::TableViewCell& cell, std::size_t row) {
    ui::View& content = *cell.contentView();
    const base::Value& channel = myArray_[row];
    const double width = kit::screenWidth();
    auto logo = sdk::RemoteImageView::create(ui::Rect(15, 15, 63, 35), ui::Image::imageNamed("defaultList"));
    logo->setName("logo");
    logo->setImageURL(stringObjectForKey(channel, "logo"));
    content.addSubview(logo);
    auto name = ui::Label::create(ui::Rect(82, 15, width - 90, 35));
    name->setName("channelName");
    name->setFont(ui::Font::systemFontOfSize(18));
    name->setText(stringObjectForKey(channel, "channelName"));
    content.addSubview(name);

    const base::Array subs = arrayObjectForKey(channel, "sub");
    // The 33 is the 15 left margin, two gaps of 3 and 12 left over on the right. On a 320-point
    // screen each button is 287 / 3, about 95.7 wide.
    const double buttonWidth = (width - 33) / 3;
    auto self = sharedFromThis<DianBoMainViewController>();
    for (std::size_t j = 0; j < subs.size(); ++j) {
        // The remainder picks the column and the quotient the line: the fifth button, j = 4, sits
        // in the second column of the second line, at y = 66 + 33 = 99.
        const double x = 15 + static_cast<double>(j % 3) * (buttonWidth + 3);
        const double y = 66 + kLineStep * static_cast<double>(j / 3);
        const std::string listUrl = stringObjectForKey(subs[j], "listUrl");
        thirdIDDic_.set(stringObjectForKey(subs[j], "channelName"), listUrl);
        auto button = SubChannelButton::create(ui::Rect(x, y, buttonWidth, kButtonHeight), listUrl);
        button->setName("sub");
        button->titleLabel()->setFont(ui::Font::systemFontOfSize(14));
        button->setTitle(stringObjectForKey(subs[j], "channelName"), ui::ControlState::Normal);
        button->setTitleColor(ui::Color::grayColor(), ui::ControlState::Normal);
        button->setBackgroundColor(ui::Color::rgb255(242, 243, 249));
        // The tag is the channel's row, not the button's index; pushDianBoListView uses it to find
        // the channel again.
        button->setTag(static_cast<long>(row));
        button->addTarget(self, &DianBoMainViewController::pushDianBoListView, ui::ControlEvent::TouchUpInside);
        content.addSubview(button);
    }
    // The empty case is split off because the size is unsigned and size() - 1 would wrap round.
    // With 7 sub-channels the last line is 6 / 3 = 2, so the separator starts at 106 + 66 = 172
    // and ends at 174.5, just inside the row's 175.
    const std::size_t lastLine = subs.empty() ? 0 : (subs.size() - 1) / 3;
    auto separator = ui::View::create(ui::Rect(0, 106 + kLineStep * static_cast<double>(lastLine), width, 2.5));
    separator->setName("separator");
    separator->setBackgroundColor(ui::Color::rgb255(242, 243, 249));
    content.addSubview(separator);
}

void DianBoMainViewController::pushDianBoListView(ui::Button& sender) {
    const auto row = static_cast<std::size_t>(sender.tag());
    const base::Value& channel = myArray_[row];
    auto list = DianBoListViewController::create();
    const std::string title = sender.titleForState(ui::ControlState::Normal).value_or("");
    list->setNavTitle(title);
    // The mark may stand anywhere in the channel's name, not the sub-channel's. Without it the
    // list's radio flag stays unset and isRadio() is false.
    if (stringObjectForKey(channel, "channelName").find(kRadioMark) != std::string::npos) list->setIsRedio("1");
    list->setChannelId(stringObjectForKey(channel, "channelID"));
    // The button's own address comes first, since titles can repeat; the lookup by title serves
    // only a plain button.
    if (const auto* sub = dynamic_cast<SubChannelButton*>(&sender)) {
        list->setLink(sub->listUrl());
    } else {
        list->setLink(stringObjectForKey(thirdIDDic_, title));
    }
    // Pushed last, once the title, radio flag, channel id and link are all set. Outside a
    // navigation stack nothing is opened.
    if (auto navigation = navigationController()) navigation->pushViewController(list, ui::Animated::Yes);
}

// The panel is added to the content but not shown; the caller calls show, and keeps the returned
// pointer to hide it later.
std::shared_ptr<ProgressPanel> makeLoadingPanel(const std::shared_ptr<ui::View>& content) {
    auto panel = ProgressPanel::initWithDiscloseView(content);
    panel->setLabelText(kit::kLoadingText);
    content->addSubview(panel);
    return panel;
}
