/*
 * Lets the user find a street by typed text, by voice or from lists of favourite and recommended
 * streets, and opens that street's reports. Two tables in the same place share one set of data
 * source methods: searchTable_ shows the favourites and recommendations, and resultTable_ takes
 * over once a search is answered. The lists are loaded one after the other when the screen
 * appears, favourites last. Voice input only writes into searchField_; the search itself starts
 * from the confirm button or the return key.
 */
#include "app/traffic/search/NorvektSearchVC.h"

#include "app/account/record/InforResource.h"
#include "app/kit/frame/FrameMetrics.h"
#include "app/network/NullSafe.h"
#include "app/traffic/client/TrafficRequest.h"
#include "app/traffic/models/TrafficServerReply.h"
#include "app/traffic/reports/TrafficRoutListViewController.h"
#include "app/traffic/voice/MicrophonePermission.h"
#include "app/traffic/voice/RecognizerFactory.h"
#include "platform/sdk/analytics/AppAnalytics.h"
#include "platform/sdk/speech/SpeechResultParser.h"
#include "platform/sdk/toast/Toast.h"
#include "platform/ui/alerts/AlertView.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/gestures/GestureRecognizer.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/table/TableViewCell.h"
#include "platform/ui/text/Font.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

namespace {

constexpr double kStreetRowHeight = 50;
constexpr double kPopHeight = 150;
// The lists and the voice pop-up keep the 320-point width the screen was
// laid out for; the pop-up's hint and microphone sit at its middle.
constexpr double kPanelWidth = 320;
constexpr const char* kStreetCellId = "Cell";
// Taken off the end of dictated text in onResults, so it does not become part of the street name
// searched for.
constexpr const char* kFullStop = "。";
// Marks the check image inside a cell's content view, so cellForRowAtIndexPath can find it again
// on a reused cell.
constexpr long kCheckMarkTag = 290;

using Reply = RankingPostData::Reply;

// The "data" list of a successful reply; nothing for any other answer.
std::optional<base::Array> streetsOf(const Reply& reply) {
    // Callers need two cases kept apart: nullopt means the request failed and the old list should
    // stay, while an empty array means the server answered with no streets and the list should
    // become empty.
    if (!reply || !trafficReplySucceeded(*reply)) return std::nullopt;
    const base::Value data = trafficReplyData(*reply);
    const base::Array* list = data.asArray();
    // A success whose data is not a list counts as an empty list, not as a failure.
    return list ? *list : base::Array{};
}

}  // namespace

std::shared_ptr<NorvektSearchVC> NorvektSearchVC::create() {
    return std::shared_ptr<NorvektSearchVC>(new NorvektSearchVC());
}

// The recognizer is handed over together with the raw this, because a shared pointer to the object
// can no longer be made while it is being destroyed.
NorvektSearchVC::~NorvektSearchVC() { RecognizerFactory::stopRecognizer(speechRecognizer_, this); }

// The order of building is also the order of layers: the voice pop-up is added after the tables
// and so lies over them, and the progress view comes last, above everything else added here.
void NorvektSearchVC::viewDidLoad() {
    BaseOfBelvoViewController::viewDidLoad();
    navBackView_->setBackgroundColor(kit::houseBlue());
    buildSearchField();
    buildBarButtons();
    view()->setBackgroundColor(ui::Color::whiteColor());
    buildTables();
    buildPopView();
    publicProgress_ = sdk::ProgressHUD::create(baseContentView_->frame());
    publicProgress_->setName("publicProgress");
    view()->addSubview(publicProgress_);
}

void NorvektSearchVC::buildSearchField() {
    searchBg_->setHidden(false);
    searchBg_->setBackgroundImage(ui::Image::imageNamed("norvekt_search_NavOn.png"), ui::ControlState::Normal);
    // The button serves only as the field's background picture, so it must not take touches.
    searchBg_->setUserInteractionEnabled(false);

    constexpr double kFieldHeight = 20;
    const ui::Rect bg = searchBg_->frame();
    // The field is centred on its background: with a background at y 27 and 34 high, it starts at
    // 27 + (34 - 20) / 2 = 34.
    searchField_ = ui::TextField::create(
        ui::Rect(80, bg.origin.y + (bg.size.height - kFieldHeight) / 2, 170, kFieldHeight));
    searchField_->setName("searchField");
    searchField_->setPlaceholder("路况搜索");
    searchField_->setFont(ui::Font::systemFontOfSize(16));
    searchField_->setBackgroundColor(ui::Color::clearColor());
    searchField_->setClearButtonMode(ui::TextFieldViewMode::WhileEditing);
    searchField_->setReturnKeyType(ui::ReturnKeyType::Search);
    auto self = sharedFromThis<NorvektSearchVC>();
    searchField_->setDelegate(std::weak_ptr<ui::TextFieldDelegate>(self));
    // Ending the edit with the return key also puts the keyboard away through cancelSearch; the
    // search is started separately by textFieldShouldReturn.
    searchField_->addTarget(self, &NorvektSearchVC::cancelSearch, ui::ControlEvent::EditingDidEndOnExit);
    view()->addSubview(searchField_);
}

void NorvektSearchVC::buildBarButtons() {
    auto self = sharedFromThis<NorvektSearchVC>();
    // The base's left button becomes the voice toggle; its tag leaves the
    // base's back action idle.
    leftButton_->setHidden(false);
    leftButton_->setName("voiceToggle");
    leftButton_->setTag(kVoiceToggleTag);
    leftButton_->setFrame(ui::Rect(8, ios7Hight_ + 5, 34, 34));
    // Only the microphone shows: the base's back arrow behind it would make
    // the toggle read as a back button (the real one is at the right).
    leftButton_->setBackgroundImage(nullptr, ui::ControlState::Normal);
    leftButton_->setBackgroundImage(nullptr, ui::ControlState::Highlighted);
    leftButton_->setImage(ui::Image::imageNamed("norvekt_search_Voice.png"), ui::ControlState::Normal);
    leftButton_->setImage(ui::Image::imageNamed("norvekt_search_VoiceOn.png"), ui::ControlState::Selected);
    leftButton_->addTarget(self, &NorvektSearchVC::rightButtonPressed, ui::ControlEvent::TouchUpInside);

    // Back and confirm share the frame of the base's right button, so just one of them may show at
    // a time. Confirm starts hidden, and the two swap as editing begins and ends.
    const ui::Rect frame = rightButton_->frame();
    backButton_ = ui::Button::create(frame);
    backButton_->setName("back");
    backButton_->setImage(ui::Image::imageNamed("norvekt_search_Cancel.png"), ui::ControlState::Normal);
    backButton_->setImage(ui::Image::imageNamed("norvekt_search_CancelOn.png"), ui::ControlState::Highlighted);
    backButton_->addTarget(self, &NorvektSearchVC::backButtonPressed, ui::ControlEvent::TouchUpInside);
    view()->addSubview(backButton_);

    confirm_ = ui::Button::create(frame);
    confirm_->setName("confirm");
    confirm_->setImage(ui::Image::imageNamed("norvekt_search_Confirm.png"), ui::ControlState::Normal);
    confirm_->setImage(ui::Image::imageNamed("norvekt_search_ConfirmOn.png"), ui::ControlState::Highlighted);
    confirm_->addTarget(self, &NorvektSearchVC::confirmSearch, ui::ControlEvent::TouchUpInside);
    confirm_->setHidden(true);
    view()->addSubview(confirm_);
}

void NorvektSearchVC::buildTables() {
    auto self = sharedFromThis<NorvektSearchVC>();
    const double top = ios7Hight_ + kit::kBarHeight;
    // The table fills what the bar leaves: in a view 480 points high with a top of 64 it is 416
    // high. Both tables use this frame, which is why one is hidden whenever the other shows.
    const ui::Rect frame(0, top, kPanelWidth, view()->bounds().size.height - top);
    const auto makeTable = [&](const char* name) {
        auto table = ui::TableView::create(frame, ui::TableViewStyle::Plain);
        table->setName(name);
        table->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self));
        table->setDelegate(std::weak_ptr<ui::TableViewDelegate>(self));
        view()->addSubview(table);
        return table;
    };
    searchTable_ = makeTable("searchTable");
    resultTable_ = makeTable("resultTable");
    resultTable_->setHidden(true);
}

void NorvektSearchVC::buildPopView() {
    const double height = view()->bounds().size.height;
    // Sits at the bottom edge: in a view 480 points high it starts at 330. It stays hidden until
    // the voice toggle is selected.
    popView_ = ui::View::create(ui::Rect(0, height - kPopHeight, kPanelWidth, kPopHeight));
    popView_->setName("voicePopView");
    popView_->setBackgroundColor(ui::Color::whiteColor());
    popView_->setHidden(true);

    // 120 plus half of 80 is 160, the middle of the 320-point panel; the microphone below gets
    // there too with 130 plus half of 60.
    auto hint = ui::Label::create(ui::Rect(120, 110, 80, 20));
    hint->setText("按住不放说话");
    hint->setFont(ui::Font::systemFontOfSize(12));
    hint->setTextAlignment(ui::TextAlignment::Center);
    popView_->addSubview(hint);

    microphone_ = ui::ImageView::create(ui::Rect(130, 45, 60, 60));
    microphone_->setName("microphone");
    microphone_->setImage(ui::Image::imageNamed("norvekt_search_Voice.png"));
    microphone_->setUserInteractionEnabled(true);
    // One recognizer reports both the start and the end of the hold, and voiceInputText tells them
    // apart by state.
    auto press = ui::LongPressGestureRecognizer::create(sharedFromThis<NorvektSearchVC>(),
                                                        &NorvektSearchVC::voiceInputText);
    press->setMinimumPressDuration(kVoicePressSeconds);
    microphone_->addGestureRecognizer(press);
    popView_->addSubview(microphone_);
    view()->addSubview(popView_);
}

// ---- the lists ----

void NorvektSearchVC::viewWillAppear(bool animated) {
    BaseOfBelvoViewController::viewWillAppear(animated);
    sdk::AppAnalytics::beginLogPageView(className());
    // Once a search has been answered the lists stay as they are.
    if (!resultTable_->isHidden()) return;
    publicProgress_->show(ui::Animated::Yes);
    // Loaded at every appearance until a search is answered, so a favourite added or removed on a
    // street's screen shows in the list on coming back.
    loadRecommended();
}

void NorvektSearchVC::viewWillDisappear(bool animated) {
    BaseOfBelvoViewController::viewWillDisappear(animated);
    sdk::AppAnalytics::endLogPageView(className());
}

// First half of a chain: recommendedReplied starts the favourites request, and favouritesReplied
// hides the progress view. Any new way out of the chain has to hide it as well.
void NorvektSearchVC::loadRecommended() {
    startTrafficRequest<NorvektSearchVC>(
        sharedFromThis<NorvektSearchVC>(), [](RankingPostData& client) { return client.getRecommendRoad(); },
        [](NorvektSearchVC& self, const Reply& reply) { self.recommendedReplied(reply); });
}

void NorvektSearchVC::recommendedReplied(const Reply& reply) {
    // A failed answer leaves the recommendations already shown in place.
    if (auto streets = streetsOf(reply)) {
        recomendArr_ = std::move(*streets);
        searchTable_->reloadData();
    }
    // The favourites follow whatever the first answer was.
    startTrafficRequest<NorvektSearchVC>(
        sharedFromThis<NorvektSearchVC>(),
        [uid = InforResource::signedInUserId()](RankingPostData& client) { return client.get_favorite_street(uid); },
        [](NorvektSearchVC& self, const Reply& reply) { self.favouritesReplied(reply); });
}

// Ends the wait started in viewWillAppear whether or not the favourites came. Reloading also
// changes the number of sections when the favourites turn from empty to filled or back.
void NorvektSearchVC::favouritesReplied(const Reply& reply) {
    publicProgress_->hide(ui::Animated::Yes);
    if (auto streets = streetsOf(reply)) {
        array_ = std::move(*streets);
        searchTable_->reloadData();
    }
}

// ---- searching ----

void NorvektSearchVC::backButtonPressed() {
    if (auto navigation = navigationController()) navigation->popViewControllerAnimated(ui::Animated::Yes);
}

void NorvektSearchVC::cancelSearch() { searchField_->resignFirstResponder(); }

// Reached from the confirm button and from the return key. Empty text stops here with an alert,
// before the serial moves, so a search already under way still counts.
void NorvektSearchVC::confirmSearch() {
    const std::string text = searchField_->text();
    if (text.empty()) {
        ui::AlertView::create("提示", std::string(kEmptySearchMessage), {}, "取消")->show();
        return;
    }
    searchString_ = text;
    // Giving up the focus ends the edit, and with it textFieldDidEndEditing brings the back button
    // back in place of confirm.
    cancelSearch();
    // Each search runs on a thread of its own, so an earlier text's answer
    // may come after a later one: it is dropped, since it would show its
    // streets under the text searched now.
    const std::uint64_t serial = ++searchSerial_;
    startTrafficRequest<NorvektSearchVC>(
        sharedFromThis<NorvektSearchVC>(),
        [text](RankingPostData& client) { return client.getStreetSearch(text); },
        [serial](NorvektSearchVC& self, const Reply& reply) {
            // If one text is sent as serial 1 and another as serial 2, an answer to the first
            // finds searchSerial_ at 2 and is dropped, even if it comes last.
            if (serial == self.searchSerial_) self.searchReplied(reply);
        });
}

void NorvektSearchVC::searchReplied(const Reply& reply) {
    auto streets = streetsOf(reply);
    // A failed search changes nothing: the lists, or the results of the search before, remain on
    // screen.
    if (!streets) return;
    resultArr_ = std::move(*streets);
    // An empty answer is still an answer: the toast appears and the empty result table replaces
    // the lists.
    if (resultArr_.empty()) sdk::Toast::show(kNoResultToast);
    // From here on viewWillAppear returns early, because it takes a visible result table as the
    // sign that a search has been answered.
    resultTable_->setHidden(false);
    searchTable_->setHidden(true);
    resultTable_->reloadData();
}

// While the user types, confirm takes the place of back; textFieldDidEndEditing undoes it.
// Dictation reaches this state too, when onCompleted gives the field the focus.
void NorvektSearchVC::textFieldDidBeginEditing(ui::TextField&) {
    backButton_->setHidden(true);
    confirm_->setHidden(false);
}

void NorvektSearchVC::textFieldDidEndEditing(ui::TextField&) {
    backButton_->setHidden(false);
    confirm_->setHidden(true);
}

bool NorvektSearchVC::textFieldShouldReturn(ui::TextField&) {
    confirmSearch();
    return true;
}

bool NorvektSearchVC::shouldChangeCharactersInRange(ui::TextField&, base::Range, const std::string&) { return true; }

// ---- the tables ----

long NorvektSearchVC::numberOfSectionsInTableView(ui::TableView&) {
    // Favourites and recommendations take a section each, but an empty favourites list gets none,
    // so its header does not stand over nothing. Results are one section.
    return !showsResults() && hasFavourites() ? 2 : 1;
}

// The choice of list must match streetAt and titleForHeaderInSection. With 3 favourites and 8
// recommendations, section 0 has 3 rows and section 1 has 8; without favourites, section 0 has the
// 8.
long NorvektSearchVC::numberOfRowsInSection(ui::TableView&, long section) {
    if (showsResults()) return static_cast<long>(resultArr_.size());
    if (hasFavourites() && section == 0) return static_cast<long>(array_.size());
    return static_cast<long>(recomendArr_.size());
}

// Results have no header. The recommended title serves section 1 when there are favourites and
// section 0 when there are none.
std::optional<std::string> NorvektSearchVC::titleForHeaderInSection(ui::TableView&, long section) {
    if (showsResults()) return std::nullopt;
    return hasFavourites() && section == 0 ? kFavouritesHeader : kRecommendedHeader;
}

std::optional<double> NorvektSearchVC::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
    return kStreetRowHeight;
}

// The pointer leads into one of the member arrays, so it holds only until that array is replaced
// by a new reply. Use it at once and do not store it.
const base::Value* NorvektSearchVC::streetAt(const ui::IndexPath& indexPath) const {
    const base::Array* list = &recomendArr_;
    if (showsResults()) {
        list = &resultArr_;
    } else if (hasFavourites() && indexPath.section == 0) {
        list = &array_;
    }
    const auto row = static_cast<std::size_t>(indexPath.row);
    // A row past the end gives null, and so does a negative one, since the cast to an unsigned
    // type makes it very large. Callers must check for it.
    return row < list->size() ? &(*list)[row] : nullptr;
}

ui::TableViewCellPtr NorvektSearchVC::cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) {
    auto cell = table.dequeueReusableCellWithIdentifier(kStreetCellId);
    if (!cell) cell = ui::TableViewCell::create(ui::TableViewCellStyle::Default, kStreetCellId);
    // A reused cell may carry the check mark of a recommended row.
    if (auto mark = cell->contentView()->viewWithTag(kCheckMarkTag)) mark->removeFromSuperview();
    const base::Value* street = streetAt(indexPath);
    cell->textLabel()->setText(street ? stringObjectForKey(*street, "name") : std::string());
    // The same test as in streetAt, turned round: what is neither a result nor a favourite is a
    // recommendation.
    const bool recommendedRow = !showsResults() && !(hasFavourites() && indexPath.section == 0);
    if (recommendedRow) {
        // The mark covers 290 to 305 of the 320-point width, which leaves 15 points free at the
        // right edge.
        auto mark = ui::ImageView::create(ui::Rect(290, 15, 15, 15));
        mark->setName("checkMark");
        mark->setTag(kCheckMarkTag);
        mark->setImage(ui::Image::imageNamed("norvekt_search_CheckMark.png"));
        cell->contentView()->addSubview(mark);
    }
    return cell;
}

void NorvektSearchVC::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) {
    table.deselectRowAtIndexPath(indexPath, ui::Animated::Yes);
    const base::Value* street = streetAt(indexPath);
    auto navigation = navigationController();
    // Without a street or a navigation controller the tap only clears the row's selection.
    if (!street || !navigation) return;
    auto list = TrafficRoutListViewController::create();
    list->setStreetId(stringObjectForKey(*street, "id"));
    list->setStreetName(stringObjectForKey(*street, "name"));
    // The new screen finds out from this list whether its favourite button starts selected. It has
    // to be set before the push, as the bar is styled when the view loads.
    list->setCollectArray(array_);
    navigation->pushViewController(list, ui::Animated::Yes);
}

// ---- voice ----

void NorvektSearchVC::rightButtonPressed(ui::Button& sender) {
    searchField_->setText("");
    cancelSearch();
    sender.setSelected(!sender.isSelected());
    popView_->setHidden(!sender.isSelected());
}

void NorvektSearchVC::voiceInputText(ui::GestureRecognizer& press) {
    if (press.state() == ui::GestureState::Ended) {
        // There may be no recognizer yet: one is created only after the microphone question is
        // answered, and the finger can be lifted before that.
        if (speechRecognizer_) speechRecognizer_->stopListening();
        return;
    }
    if (press.state() != ui::GestureState::Began) return;
    std::weak_ptr<NorvektSearchVC> weak = sharedFromThis<NorvektSearchVC>();
    // The answer may come after the screen has gone, so the callback holds the screen weakly and
    // does nothing then.
    traffic_voice::askForMicrophone(base::guard(weak, [](NorvektSearchVC& self) { self.startVoiceInput(); }));
}

// Runs once the microphone question has been answered. The field is emptied first because
// onResults adds to what it holds, and old text would end up in front of the new words.
void NorvektSearchVC::startVoiceInput() {
    sdk::Toast::show(kStartSpeakingToast);
    searchField_->setText("");
    speechRecognizer_ = RecognizerFactory::CreateRecognizer(
        std::weak_ptr<sdk::SpeechRecognizerDelegate>(sharedFromThis<NorvektSearchVC>()),
        sdk::kSpeechDomainDictation);
    // Both parameters are set before startListening, so that they apply to the session it opens.
    speechRecognizer_->setParameter(std::string(RecognizerFactory::kAudioFileName),
                                    std::string(sdk::kSpeechParamAudioPath));
    speechRecognizer_->setParameter(std::string(sdk::kSpeechAudioSourceMicrophone),
                                    std::string(sdk::kSpeechParamAudioSource));
    speechRecognizer_->startListening();
}

// Results may come in pieces, so each is put behind the text already in the field. A closing full
// stop is removed after every piece: 人民路 followed by 。 leaves 人民路.
void NorvektSearchVC::onResults(const base::Array& results, bool) {
    std::string text = searchField_->text() + sdk::SpeechResultParser::textOfResults(results);
    const std::string_view stop(kFullStop);
    // The length is tested first because the sizes are unsigned: with a text shorter than the
    // stop, the subtraction would wrap to a huge position. The stop's size is taken in bytes,
    // three for this character in UTF-8.
    if (text.size() >= stop.size() && text.compare(text.size() - stop.size(), stop.size(), stop) == 0) {
        text.resize(text.size() - stop.size());
    }
    searchField_->setText(text);
}

void NorvektSearchVC::onCompleted(const sdk::SpeechError& error) {
    // After an error, or when nothing was heard, the pop-up stays open so that the user can hold
    // the microphone again.
    if (error.errorCode != 0 || searchField_->text().empty()) return;
    sdk::Toast::show(kVoiceDoneToast);
    popView_->setHidden(true);
    // The pop-up was closed here and not by the toggle, so the toggle is reset by hand; left
    // selected, its next press would hide the pop-up again instead of showing it.
    leftButton_->setSelected(false);
    // Focus brings up the keyboard and the confirm button, so the user can correct the heard text
    // before searching.
    searchField_->becomeFirstResponder();
}

void NorvektSearchVC::viewDidDisappear(bool animated) {
    BaseOfBelvoViewController::viewDidDisappear(animated);
}
