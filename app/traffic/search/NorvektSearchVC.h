#pragma once

// The road-condition search, opened from the smart-traffic main screen's
// search bar: the user's favourite streets ("收藏道路") over the streets the
// traffic server recommends ("推荐道路"), a street search by typed or
// spoken name, and a tap on a street opens its reports with the favourites.
//
// Before the first search every appearance reloads the two lists, the
// recommended streets first and then, from that answer, the favourites,
// each on a worker thread of its own. The first search that the server
// answers swaps the lists for the result table for the rest of the
// screen's life; an empty result shows the lists in it again.
//
// Voice: the bar's left button toggles a pop-up whose microphone, held for
// 1.5 s, asks for the microphone and starts a dictation; the recognised
// text (without a closing "。") goes into the field, and a normal end hands
// the field the keyboard so that the user confirms the search. Going away
// cancels a running recognition and clears the recognizer's delegate.
//
// Main thread only; replies that come after the screen has gone are dropped.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "app/kit/frame/BaseOfBelvoViewController.h"
#include "platform/base/Value.h"
#include "platform/sdk/hud/ProgressHUD.h"
#include "platform/sdk/speech/SpeechRecognizer.h"
#include "platform/ui/table/TableView.h"
#include "platform/ui/textinput/TextField.h"

namespace ui {
class GestureRecognizer;
class ImageView;
}  // namespace ui

class NorvektSearchVC : public BaseOfBelvoViewController,
                        public ui::TableViewDataSource,
                        public ui::TableViewDelegate,
                        public ui::TextFieldDelegate,
                        public sdk::SpeechRecognizerDelegate {
public:
    static constexpr const char* kFavouritesHeader = "收藏道路";
    static constexpr const char* kRecommendedHeader = "推荐道路";
    static constexpr const char* kEmptySearchMessage = "搜索内容不能为空";
    static constexpr const char* kNoResultToast = "暂无此街道路况信息!";
    static constexpr const char* kStartSpeakingToast = "开始说话!";
    static constexpr const char* kVoiceDoneToast = "语音成功!";
    static constexpr double kVoicePressSeconds = 1.5;
    static constexpr long kVoiceToggleTag = 2;

    static std::shared_ptr<NorvektSearchVC> create();
    ~NorvektSearchVC() override;
    std::string className() const override { return "NorvektSearchVC"; }

    void viewDidLoad() override;
    // The analytics page view under the class name lasts from will-appear
    // to will-disappear.
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;

    // Title-bar actions.
    void backButtonPressed();
    void confirmSearch();
    void rightButtonPressed(ui::Button& sender);  // the voice toggle
    void cancelSearch();
    // The pop-up microphone's long press.
    void voiceInputText(ui::GestureRecognizer& press);

    // Text field.
    void textFieldDidBeginEditing(ui::TextField& field) override;
    void textFieldDidEndEditing(ui::TextField& field) override;
    bool textFieldShouldReturn(ui::TextField& field) override;
    // Every change is taken: a street's name has no length limit here.
    bool shouldChangeCharactersInRange(ui::TextField& field, base::Range range,
                                       const std::string& replacement) override;

    // Both tables.
    long numberOfSectionsInTableView(ui::TableView& table) override;
    long numberOfRowsInSection(ui::TableView& table, long section) override;
    ui::TableViewCellPtr cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) override;
    std::optional<std::string> titleForHeaderInSection(ui::TableView& table, long section) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) override;

    // Recognition.
    void onResults(const base::Array& results, bool isLast) override;
    void onCompleted(const sdk::SpeechError& error) override;

    const std::shared_ptr<ui::TextField>& searchField() const { return searchField_; }
    void setSearchField(std::shared_ptr<ui::TextField> value) { searchField_ = std::move(value); }
    const std::shared_ptr<ui::TableView>& searchTable() const { return searchTable_; }
    void setSearchTable(std::shared_ptr<ui::TableView> value) { searchTable_ = std::move(value); }
    const std::shared_ptr<ui::TableView>& resultTable() const { return resultTable_; }
    void setResultTable(std::shared_ptr<ui::TableView> value) { resultTable_ = std::move(value); }
    const std::shared_ptr<ui::View>& popView() const { return popView_; }
    const std::shared_ptr<ui::ImageView>& microphone() const { return microphone_; }
    const std::shared_ptr<ui::Button>& confirm() const { return confirm_; }
    const std::shared_ptr<ui::Button>& backButton() const { return backButton_; }
    const base::Array& array() const { return array_; }
    const base::Array& recomendArr() const { return recomendArr_; }
    void setRecomendArr(base::Array streets) { recomendArr_ = std::move(streets); }
    const base::Array& resultArr() const { return resultArr_; }
    void setResultArr(base::Array streets) { resultArr_ = std::move(streets); }
    const std::shared_ptr<sdk::SpeechRecognizer>& speechRecognizer() const { return speechRecognizer_; }
    void setSpeechRecognizer(std::shared_ptr<sdk::SpeechRecognizer> recognizer) {
        speechRecognizer_ = std::move(recognizer);
    }
    const std::string& searchString() const { return searchString_; }
    const std::shared_ptr<sdk::ProgressHUD>& publicProgress() const { return publicProgress_; }
    // Two flags of the screen that nothing sets: both stay false.
    bool selected() const { return selected_; }
    bool isCanceled() const { return isCanceled_; }

protected:
    NorvektSearchVC() = default;

private:
    void buildSearchField();
    void buildBarButtons();
    void buildTables();
    void buildPopView();

    void loadRecommended();
    void recommendedReplied(const std::optional<base::Value>& reply);
    void favouritesReplied(const std::optional<base::Value>& reply);
    void searchReplied(const std::optional<base::Value>& reply);

    void startVoiceInput();
    // The record a row of either table shows.
    const base::Value* streetAt(const ui::IndexPath& indexPath) const;
    bool showsResults() const { return !resultArr_.empty(); }
    bool hasFavourites() const { return !array_.empty(); }

    std::shared_ptr<ui::View> popView_;
    bool selected_ = false;
    bool isCanceled_ = false;
    std::shared_ptr<ui::ImageView> microphone_;
    std::shared_ptr<ui::Button> confirm_;
    std::shared_ptr<ui::Button> backButton_;
    base::Array array_;
    std::string searchString_;
    // Raised at each search sent: only the newest search's answer fills the
    // results, whatever order the answers come in.
    std::uint64_t searchSerial_ = 0;
    // The screen's own progress HUD over the content area, without the
    // base's loading text.
    std::shared_ptr<sdk::ProgressHUD> publicProgress_;
    std::shared_ptr<ui::TextField> searchField_;
    std::shared_ptr<ui::TableView> searchTable_;
    std::shared_ptr<ui::TableView> resultTable_;
    base::Array resultArr_;
    base::Array recomendArr_;
    std::shared_ptr<sdk::SpeechRecognizer> speechRecognizer_;
};
