#include "app/video/ondemand/DianBoListViewController.h"

#include <cmath>
#include <random>

#include "app/account/record/InforResource.h"
#include "app/kit/frame/BackByTag.h"
#include "app/kit/frame/FrameMetrics.h"
#include "app/kit/frame/ProgressPanel.h"
#include "app/kit/frame/QVHTTPResponseProgress.h"
#include "app/kit/nav/ScreenTable.h"
#include "app/kit/widgets/QVCommentView.h"
#include "app/network/NullSafe.h"
#include "app/network/QVHTTPRequestEngine.h"
#include "app/network/ServerSettings.h"
#include "app/network/VekOauthCommon.h"
#include "app/share/QVShareCenter.h"
#include "app/storage/DataBase.h"
#include "app/storage/Resource.h"
#include "app/video/ondemand/DianBoListCellTableViewCell.h"
#include "app/video/ondemand/DianBoMainViewController.h"
#include "app/video/players/MPMoviePlayerNewViewController.h"
#include "app/video/screens/CommentBottomBar.h"
#include "app/video/screens/CommentCountButton.h"
#include "app/video/tracking/PlayTracking.h"
#include "platform/base/Format.h"
#include "platform/base/Guard.h"
#include "platform/media/MoviePlayerController.h"
#include "platform/runloop/Clock.h"
#include "platform/sdk/analytics/AppAnalytics.h"
#include "platform/sdk/toast/Toast.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/alerts/AlertView.h"
#include "platform/ui/textinput/TextInput.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"

namespace {

// The first entry's field of an advert's "resource" list; "" without one.
std::string advertField(const base::Dictionary& data, std::string_view advert, std::string_view field) {
    const base::Array resources = arrayObjectForKey(dictionaryObjectForKey(data, advert), "resource");
    const base::Value* first = pObjectAtIndex(resources, 0);
    return first ? stringObjectForKey(*first, field) : std::string();
}

}  // namespace

std::shared_ptr<DianBoListViewController> DianBoListViewController::create() {
    return std::shared_ptr<DianBoListViewController>(new DianBoListViewController());
}

DianBoListViewController::~DianBoListViewController() = default;

std::string DianBoListViewController::redomStr() {
    static std::mt19937 generator{std::random_device{}()};
    std::uniform_int_distribution<int> letter(0, 25);
    std::string text;
    for (int i = 0; i < 8; ++i) text += static_cast<char>('a' + letter(generator));
    return text;
}

std::string DianBoListViewController::pageAddress(const std::string& host, const std::string& link, int page) {
    if (page <= 1) return host + link;
    const std::string replacement = base::format("list_%d", page);
    std::string rewritten;
    std::size_t from = 0;
    for (std::size_t at = link.find("list"); at != std::string::npos; at = link.find("list", from)) {
        rewritten += link.substr(from, at - from) + replacement;
        from = at + 4;
    }
    return host + rewritten + link.substr(from);
}

std::string DianBoListViewController::advertSign(const std::string& time, const std::string& randstr) {
    return VekOauthCommon::md5HexDigest(
        base::Value(ServerSettings::value(ServerSettings::kAdSignPrefix) + time + randstr));
}

void DianBoListViewController::viewDidLoad() {
    BaseOfBelvoViewController::viewDidLoad();
    leftButton_->setHidden(false);
    leftButton_->setTag(static_cast<long>(kit::BackTag::Pop));
    leftButton_->setImage(ui::Image::imageNamed("Public-BackBtn.png"), ui::ControlState::Normal);
    leftButton_->setImage(ui::Image::imageNamed("Public-BackBtnOn.png"), ui::ControlState::Highlighted);
    titleLabel_->setText(navTitle_);
    titleLabel_->setTextColor(ui::Color::whiteColor());
    navBackView_->setImage(ui::Image::imageNamed("Public-NarBar-Image.png"));
    auto self = sharedFromThis<DianBoListViewController>();
    commentNumButton_ = video_comments::makeCommentCountButton(ios7Hight_);
    commentNumButton_->addTarget(self, &DianBoListViewController::commentNumButtonClick,
                                 ui::ControlEvent::TouchUpInside);
    view()->addSubview(commentNumButton_);

    getAdUrl();
    buildBottomBar();
    buildTable();
    // Every load of the view starts with no rows: a view loaded again
    // (after a memory warning) shows only what its own first page brings.
    myArray_.clear();
    // The tracker comes with the first load; the current play and the
    // adaptor outlive a view loaded again and stay until the screen goes.
    if (!tracking_) tracking_ = std::make_unique<PlayTracking>();
    publicProgress_ = makeLoadingPanel(baseContentView_);
    publicProgress_->show(ui::Animated::Yes);
    reloadFirstPage();

    std::weak_ptr<DianBoListViewController> weak = self;
    commentView_ = QVCommentView::createCommentView(
        base::guard(weak, [](DianBoListViewController& screen, ui::Button&, const std::string& text) {
            screen.sure_EditorTextViewWithInfor(text);
        }));
    if (commentView_) view()->addSubview(commentView_);

    audioPlayer_ = JHPlayerView::getInstance();
    placeStrip();
    audioPlayer_->setDelegate(std::static_pointer_cast<JHPlayerViewDelegate>(self));
    audioPlayer_->setHidden(!(audioPlayer_->living() || audioPlayer_->playStatus() == JHPlayStatus::Playing));
    baseContentView_->addSubview(audioPlayer_);
}

void DianBoListViewController::viewWillAppear(bool animated) {
    BaseOfBelvoViewController::viewWillAppear(animated);
    sdk::AppAnalytics::beginLogPageView(className());
    reloadcommentsNumberData();
}

void DianBoListViewController::viewWillDisappear(bool animated) {
    BaseOfBelvoViewController::viewWillDisappear(animated);
    sdk::AppAnalytics::endLogPageView(className());
}

void DianBoListViewController::buildBottomBar() {
    auto self = sharedFromThis<DianBoListViewController>();
    const auto bar = video_comments::makeBottomBar(kit::screenWidth(),
                                                   baseContentView_->bounds().size.height - kBottomBarHeight,
                                                   {"TableBar_Background_Image.png", 74, 40});
    bar.write->addTarget(self, &DianBoListViewController::commentButtonPressed, ui::ControlEvent::TouchUpInside);
    bar.share->addTarget(self, &DianBoListViewController::shareButtonPressed, ui::ControlEvent::TouchUpInside);
    detailBottomView_ = bar.view;
    baseContentView_->addSubview(detailBottomView_);
}

void DianBoListViewController::buildTable() {
    auto self = sharedFromThis<DianBoListViewController>();
    const ui::Size size = baseContentView_->bounds().size;
    myTable_ = ui::TableView::create(ui::Rect(0, 0, size.width, size.height - kBottomBarHeight));
    myTable_->setName("programmes");
    myTable_->setSeparatorColor(ui::Color::clearColor());
    myTable_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self));
    myTable_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(self));
    baseContentView_->addSubview(myTable_);
}

void DianBoListViewController::placeStrip() {
    audioPlayer_->setFrame(
        ui::Rect(0, detailBottomView_->frame().origin.y - kStripHeight, kit::screenWidth(), kStripHeight));
}

// ---- adverts ----

void DianBoListViewController::getAdUrl() {
    const std::string time = base::format("%.0lf", rt::now().timeIntervalSince1970() * 1000);
    const std::string randstr = redomStr();
    const base::Dictionary parameters{{"service", "VideoJsonData.getJsonData"},
                                      {"nodeid", channelId_},
                                      {"playerid", "1"},
                                      {"time", time},
                                      {"randstr", randstr},
                                      {"sign", advertSign(time, randstr)}};
    std::weak_ptr<DianBoListViewController> weak = sharedFromThis<DianBoListViewController>();
    QVHTTPRequestEngine::getInstance()->getAd(
        parameters,
        base::guard(weak,
                    [](DianBoListViewController& screen, const QVHTTPRequestOperation::Pointer&,
                       const QVHTTPRequestOperation::ResponseObject& reply) {
                        screen.advertsArrived(reply ? &*reply : nullptr);
                    }),
        base::guard(weak, [](DianBoListViewController& screen, const QVHTTPRequestOperation::Pointer&,
                             const fnd::Error&) { screen.publicProgress_->hide(ui::Animated::Yes); }));
}

void DianBoListViewController::advertsArrived(const base::Value* reply) {
    publicProgress_->hide(ui::Animated::Yes);
    const base::Dictionary* data = reply && reply->isDictionary() ? (*reply)["data"].asDictionary() : nullptr;
    if (!data) return;  // no adverts: the programme opens directly
    auto model = QVLLiveModel::create();
    model->endAdUrl = advertField(*data, "end_AD", "address");
    model->pausePicStr = advertField(*data, "pause_AD", "link");
    model->startAdUrl = advertField(*data, "start_AD", "address");
    currentModel_ = model;
}

// ---- pages ----

void DianBoListViewController::reloadFirstPage() {
    paging_.restart();
    paging_.requested();
    loadPage(1);
}

void DianBoListViewController::loadPage(int page) {
    const std::uint64_t token = ++pageToken_;
    std::weak_ptr<DianBoListViewController> weak = sharedFromThis<DianBoListViewController>();
    QVHTTPRequestEngine::getInstance()->GET(
        pageAddress(ServerSettings::value(ServerSettings::kVodHost), link_, page), nullptr,
        base::guard(weak,
                    [page, token](DianBoListViewController& screen, const QVHTTPRequestOperation::Pointer&,
                                  const QVHTTPRequestOperation::ResponseObject& reply) {
                        if (token == screen.pageToken_) screen.pageArrived(page, reply ? &*reply : nullptr);
                    }),
        base::guard(weak, [token](DianBoListViewController& screen, const QVHTTPRequestOperation::Pointer&,
                                  const fnd::Error& error) {
            if (token != screen.pageToken_) return;
            screen.pageFailed();
            QVHTTPResponseProgress::httpRequestError(error);
        }));
}

void DianBoListViewController::pageArrived(int page, const base::Value* reply) {
    publicProgress_->hide(ui::Animated::Yes);
    if (!reply || !reply->isDictionary()) {
        pageFailed();
        return;
    }
    paging_.arrived();
    channelId_ = stringObjectForKey(*reply, "list_id");
    if (page == 1) myArray_.clear();
    const base::Array records = arrayObjectForKey(*reply, "list");
    isMore_ = records.size() == kPageSize;
    for (const auto& record : records) myArray_.push_back(record);
    myTable_->reloadData();
}

void DianBoListViewController::pageFailed() {
    publicProgress_->hide(ui::Animated::Yes);
    paging_.failed();
}

void DianBoListViewController::scrollViewDidScroll(ui::ScrollView& scrollView) {
    if (&scrollView != myTable_.get()) return;
    if (!paging_.takeScroll(scrollView, isMore_)) return;
    publicProgress_->show(ui::Animated::Yes);
    loadPage(paging_.page());
}

ui::TableViewCellPtr DianBoListViewController::cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    auto cell = std::dynamic_pointer_cast<DianBoListCellTableViewCell>(
        table.dequeueReusableCellWithIdentifier(DianBoListCellTableViewCell::kIdentifier));
    if (!cell) cell = DianBoListCellTableViewCell::create();
    const auto row = static_cast<std::size_t>(ip.row);
    cell->bulidCellContentWsModel(myArray_[row], ip.row);
    return cell;
}

// ---- playing ----

void DianBoListViewController::didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& ip) {
    const auto row = static_cast<std::size_t>(ip.row);
    const base::Value record = myArray_[row];
    const std::string contentId = stringObjectForKey(record, "contentID");
    const auto& db = Resource::sharedResource()->db();
    if (!db->isReadDianboT(contentId)) db->insertRecordIntoTableName("", contentId, std::string("1"));
    if (isRadio()) {
        playRadio(record);
    } else {
        playVideo(record);
    }
}

void DianBoListViewController::playRadio(const base::Value& record) {
    const std::string address = stringObjectForKey(record, "videoUrl");
    if (address.empty()) {
        sdk::Toast::show(kNoProgrammeToast);
        return;
    }
    if (!currentModel_) currentModel_ = QVLLiveModel::create();
    currentModel_->playUrl = address;
    setPlayStatus(!audioPlayer_->living());
    // Page 1 again redraws the read marks.
    publicProgress_->show(ui::Animated::Yes);
    reloadFirstPage();
}

void DianBoListViewController::setPlayStatus(bool play) {
    audioPlayer_->setLiving(play);
    if (play) {
        placeStrip();
        audioPlayer_->setHidden(false);
        audioPlayer_->setUrlString(currentModel_ && currentModel_->playUrl ? *currentModel_->playUrl : std::string());
        audioPlayer_->play();
    } else {
        audioPlayer_->setHidden(true);
        audioPlayer_->pause();
    }
}

std::shared_ptr<PlayTrackVodInfoImplA> DianBoListViewController::getVodInfoProvider() {
    return tracking_->getVodInfoProvider();
}

sdk::VideoInfo DianBoListViewController::initInfo(const base::Dictionary& row) {
    return tracking_->initInfo(row, navTitle_, currentModel_ ? currentModel_->startAdUrl : std::nullopt);
}

void DianBoListViewController::createVodPlay(const sdk::VideoInfo& info) { tracking_->createVodPlay(info); }

void DianBoListViewController::playVideo(const base::Value& record) {
    // Whatever state the radio strip is in, it is hidden and paused under the film.
    setPlayStatus(false);
    if (!currentModel_) currentModel_ = QVLLiveModel::create();
    const std::string programme = stringObjectForKey(record, "videoUrl");
    currentModel_->playUrl = programme;
    currentModel_->startEndFlag = false;
    currentModel_->endPlayFlag = false;
    const std::string address = currentModel_->hasStartAdvert() ? *currentModel_->startAdUrl : programme;

    const base::Dictionary* row = record.asDictionary();
    createVodPlay(initInfo(row ? *row : base::Dictionary()));
    if (tracking_->gsPlay()) tracking_->beginLoading();

    auto player = MPMoviePlayerNewViewController::initWithContentURL(net::URL::withString(address));
    player->moviePlayer()->setControlStyle(media::MovieControlStyle::Fullscreen);
    // The live flag before the view loads: the touch layer takes its copy then.
    player->setLiveBool(false);
    player->setGsPlay(tracking_->gsPlay());
    player->setModel(currentModel_);
    std::weak_ptr<DianBoListViewController> weak = sharedFromThis<DianBoListViewController>();
    player->setRefershData(base::guard(weak, [](DianBoListViewController& screen) {
        screen.publicProgress_->show(ui::Animated::Yes);
        screen.reloadFirstPage();
    }));
    player->view()->setTransform(ui::AffineTransform::makeRotation(M_PI / 2));
    presentViewController(player, ui::Animated::Yes);
}

// ---- comments and sharing ----

void DianBoListViewController::reloadcommentsNumberData() {
    std::weak_ptr<DianBoListViewController> weak = sharedFromThis<DianBoListViewController>();
    QVHTTPRequestEngine::getInstance()->getCommentsNum(
        channelId_, 1,
        base::guard(weak,
                    [](DianBoListViewController& screen, const QVHTTPRequestOperation::Pointer&,
                       const QVHTTPRequestOperation::ResponseObject& reply) {
                        // A reply without "data" → "ct" shows its count as empty text.
                        const auto count = video_comments::countFromReply(reply ? &*reply : nullptr);
                        video_comments::showCommentCount(*screen.commentNumButton_, count.value_or(std::string()),
                                                         screen.ios7Hight_);
                    }),
        [](const QVHTTPRequestOperation::Pointer&, const fnd::Error& error) {
            QVHTTPResponseProgress::httpRequestError(error);
        });
}

void DianBoListViewController::commentNumButtonClick() {
    const base::Dictionary properties{{"superTypeId", "1"},
                                      {"superType", "1"},
                                      {"superId", channelId_},
                                      {"commentTitle", navTitle_}};
    presentViewController(ScreenTable::makeScreen("InforCommentViewController", properties), ui::Animated::Yes);
}

void DianBoListViewController::commentButtonPressed() {
    if (commentView_) commentView_->open();
}

void DianBoListViewController::shareButtonPressed() {
    QVShareCenter::getInstance()->presentSnsIconSheetView(sharedFromThis<DianBoListViewController>(), kShareType,
                                                          navTitle_, std::nullopt, nullptr, std::nullopt);
}

void DianBoListViewController::sure_EditorTextViewWithInfor(const std::string& text) {
    ui::endEditing(*view(), ui::Force::Yes);
    if (text.empty()) {
        ui::AlertView::create(std::string(kEmptyCommentTitle), std::string(kEmptyCommentMessage), {},
                              std::string("确定"))
            ->show();
        return;
    }
    if (!InforResource::signedInUser()) {
        pushSignIn();
        return;
    }
    publicProgress_->show(ui::Animated::Yes);
    uploadcommentsNumberData(text);
}

void DianBoListViewController::pushSignIn() {
    auto navigation = navigationController();
    if (!navigation) return;
    // Back type 1: the sign-in screen pops itself when done.
    navigation->pushViewController(ScreenTable::makeScreen("NewLoginViewController", {{"backType", std::int64_t{1}}}),
                                   ui::Animated::Yes);
}

void DianBoListViewController::uploadcommentsNumberData(const std::string& text) {
    std::weak_ptr<DianBoListViewController> weak = sharedFromThis<DianBoListViewController>();
    QVHTTPRequestEngine::getInstance()->sendCommentWithID(
        channelId_, 0, 1, text,
        base::guard(weak,
                    [](DianBoListViewController& screen, const QVHTTPRequestOperation::Pointer&,
                       const QVHTTPRequestOperation::ResponseObject& reply) {
                        screen.commentSent(reply ? &*reply : nullptr);
                    }),
        base::guard(weak, [](DianBoListViewController& screen, const QVHTTPRequestOperation::Pointer&,
                             const fnd::Error& error) {
            screen.publicProgress_->hide(ui::Animated::Yes);
            QVHTTPResponseProgress::httpRequestError(error);
        }));
}

void DianBoListViewController::commentSent(const base::Value* reply) {
    publicProgress_->hide(ui::Animated::Yes);
    if (!reply || !reply->isDictionary()) return;
    if (commentView_) commentView_->closeWithClean(true);
    sdk::Toast::show(kSentToast);
    reloadcommentsNumberData();
}
