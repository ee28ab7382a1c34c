#pragma once

// The notice lists of the water-quality and power-outage screens: a list
// view asks its notices once, shows a HUD until a reply, keeps the rows of
// the first accepted reply ("errorCode" 0 and an empty "errorMsg") and
// hands a tapped row to its screen. A failed or refused reply hides the HUD
// and leaves the list to be asked again.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/Value.h"
#include "platform/ui/table/TableView.h"
#include "platform/ui/table/TableViewCell.h"

namespace sdk {
class ProgressHUD;
}
namespace ui {
class Label;
}

// The screen a list hands its tapped notice to.
class ToDrainageQualityViewDelegate {
public:
    virtual ~ToDrainageQualityViewDelegate() = default;
    // A water-quality row (a dictionary), or the outage list's link text.
    virtual void ToPushNextView(const base::Value& row) = 0;
};

// What both lists share: the table, the HUD, the reply test and the rows.
class QualityListView : public ui::View, public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    static constexpr const char* kReuseIdentifier = "WaterQualityCell";

    // The screen, held weakly.
    std::shared_ptr<ToDrainageQualityViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<ToDrainageQualityViewDelegate> delegate) { delegate_ = std::move(delegate); }
    // Asks the list of the kind ("1", "2") while nothing has loaded.
    void starRequestData(const std::string& kind);
    // The parsed reply, or nothing, on the main thread.
    void finishRequestUpViewData(const std::optional<base::Value>& reply);

    const std::vector<base::Value>& offArray() const { return offArray_; }
    bool finishBool() const { return finishBool_; }
    const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }
    const std::shared_ptr<sdk::ProgressHUD>& hud() const { return hud_; }
    // Whether a reply passes: "errorCode" reads "0" and "errorMsg" is empty.
    static bool isAcceptedNoticeReply(const std::optional<base::Value>& reply);

    long numberOfRowsInSection(ui::TableView&, long) override { return static_cast<long>(offArray_.size()); }

protected:
    explicit QualityListView(const ui::Rect& frame) : ui::View(frame) {}
    void didCreate() override;
    // Sends the request of the kind; its reply goes to finishRequestUpViewData.
    virtual void sendRequest(const std::string& kind) = 0;
    // The rows of an accepted reply.
    virtual const base::Value* rowsOf(const base::Dictionary& reply) const = 0;
    // Asks the new-host list of a channel's first page.
    // The reply as the list reads it, from the reply of the request sent.
    using ReplyShape = std::function<std::optional<base::Value>(std::optional<base::Value>)>;
    void requestFirstPage(const std::string& path, const std::string& channel, ReplyShape shape = {});
    ui::TableViewCellPtr reusableRow(ui::TableView& table, double height);

private:
    std::vector<base::Value> offArray_;
    bool finishBool_ = false;
    std::weak_ptr<ToDrainageQualityViewDelegate> delegate_;
    std::shared_ptr<ui::TableView> tableView_;
    std::shared_ptr<sdk::ProgressHUD> hud_;
};

// The water-quality notices of one kind: water supply ("1", channel "5")
// or drainage ("2", channel "6") of the water news, each row's "link" its
// page. 44-point rows; a tap hands the row over and deselects it.
class DrainageQualityView : public QualityListView {
public:
    static std::shared_ptr<DrainageQualityView> create(const ui::Rect& frame);
    std::string className() const override { return "DrainageQualityView"; }

    ui::TableViewCellPtr cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return 44; }
    void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;

protected:
    explicit DrainageQualityView(const ui::Rect& frame) : QualityListView(frame) {}
    static std::optional<base::Value> noticeReply(std::optional<base::Value> channelReply);
    void sendRequest(const std::string& kind) override;
    const base::Value* rowsOf(const base::Dictionary& reply) const override;
};

// The power-outage notices: the electricity news' outage channel "5",
// page 1, asked on a worker thread, rows in "data"."list". 65-point rows
// of title, digest and date; a tap hands over the row's "link" with
// "&amp;" made "&" (the row stays selected).
class ElectricQualityView : public QualityListView {
public:
    static std::shared_ptr<ElectricQualityView> create(const ui::Rect& frame);
    std::string className() const override { return "ElectricQualityView"; }

    ui::TableViewCellPtr cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return 65; }
    void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;

protected:
    explicit ElectricQualityView(const ui::Rect& frame) : QualityListView(frame) {}
    // The worker of the request: the water service's request builder's
    // getTingDianListData of the kind. Blocking: worker threads only.
    static std::optional<base::Value> reloadUpViewData(const std::string& kind);
    // Starts a worker thread running reloadUpViewData; its reply reaches
    // finishRequestUpViewData on the main thread.
    void sendRequest(const std::string& kind) override;
    const base::Value* rowsOf(const base::Dictionary& reply) const override;
};

// A row of a quality measurement table: the item and its concentration
// (the standard value's label is not made). No screen shows it yet.
class DrainageQualityCustomCell : public ui::TableViewCell {
public:
    static std::shared_ptr<DrainageQualityCustomCell> create(const std::string& reuseIdentifier);
    std::string className() const override { return "DrainageQualityCustomCell"; }
    // The view setters replace the stored pointer only.
    const std::shared_ptr<ui::Label>& programLabel() const { return programLabel_; }
    void setProgramLabel(std::shared_ptr<ui::Label> value) { programLabel_ = std::move(value); }
    const std::shared_ptr<ui::Label>& standardLabel() const { return standardLabel_; }
    void setStandardLabel(std::shared_ptr<ui::Label> value) { standardLabel_ = std::move(value); }
    const std::shared_ptr<ui::Label>& concentrationLabel() const { return concentrationLabel_; }
    void setConcentrationLabel(std::shared_ptr<ui::Label> value) { concentrationLabel_ = std::move(value); }

protected:
    explicit DrainageQualityCustomCell(const std::string& reuseIdentifier)
        : ui::TableViewCell(ui::TableViewCellStyle::Default, reuseIdentifier) {}
    void didCreate() override;

private:
    std::shared_ptr<ui::Label> programLabel_;
    std::shared_ptr<ui::Label> standardLabel_;
    std::shared_ptr<ui::Label> concentrationLabel_;
};
