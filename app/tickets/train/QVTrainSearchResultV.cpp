/*
 * Fetches the trains for the stored places and day and shows them as table rows. getTrainSRequest
 * sends the query and shows the progress indicator; the reply passes through showTrains, which
 * swaps the row array and reloads the table, and the table then asks back for cells. The places
 * and the day must be set before the request, as they are read when it is built.
 */
#include "app/tickets/train/QVTrainSearchResultV.h"

#include "app/network/NullSafe.h"
#include "app/network/QVHTTPDomain.h"
#include "app/network/ServerSettings.h"
#include "app/tickets/train/QVTrainSearchTableViewCell.h"
#include "platform/base/Guard.h"
#include "platform/sdk/toast/Toast.h"

std::shared_ptr<QVTrainSearchResultV> QVTrainSearchResultV::initWithFrame(const ui::Rect& frame) {
    return adopt(new QVTrainSearchResultV(frame));
}

void QVTrainSearchResultV::didCreate() {
    KTBaseRefreshView::didCreate();
    // cellForRowAtIndexPath dequeues by this identifier and casts to this class, so the two must
    // change together.
    baseTable()->registerClass(QVTrainSearchTableViewCell::kReuseIdentifier,
                               [](const std::string&) { return QVTrainSearchTableViewCell::create(); });
    // sharedFromThis needs a shared pointer that already owns the view, so this step cannot move
    // into the constructor.
    publicProgress_ = sdk::ProgressHUD::initWithView(sharedFromThis<QVTrainSearchResultV>());
    publicProgress_->setName("publicProgress");
    addSubview(publicProgress_);
}

void QVTrainSearchResultV::getTrainSRequest() {
    if (timeStr_.empty()) {
        sdk::Toast::show(kNoDay);
        return;
    }
    // The engine encodes each value on its own: a station typed with "&" or
    // "=" reaches the service as one value and cannot replace "key".
    const base::Dictionary parameters{
        {"key", ServerSettings::value(ServerSettings::kProviderGeneralKey)},
        {"from", startCity_},
        {"to", endCity_},
        {"date", selectStr_},
    };
    publicProgress_->show(ui::Animated::Yes);
    // The reply may arrive after the view is gone. The guard holds it weakly, so a pending request
    // does not keep it alive.
    const std::weak_ptr<QVTrainSearchResultV> weak = sharedFromThis<QVTrainSearchResultV>();
    QVHTTPDomain_New::trainGet(
        "", &parameters,
        base::guard(weak,
                    [](QVTrainSearchResultV& self, const QVHTTPRequestOperation::Pointer&,
                       const QVHTTPRequestOperation::ResponseObject& reply) {
                        // Both the success and the failure handler hide the indicator; a new way
                        // out of the request must do so too.
                        self.publicProgress_->hide(ui::Animated::Yes);
                        self.showTrains(reply.value_or(base::Value()));
                    }),
        base::guard(weak, [](QVTrainSearchResultV& self, const QVHTTPRequestOperation::Pointer&, const fnd::Error&) {
            self.publicProgress_->hide(ui::Animated::Yes);
        }));
}

// A null "result" is told apart from a missing or empty one: it shows the text and returns, while
// the others go on to replace the rows.
void QVTrainSearchResultV::showTrains(const base::Value& reply) {
    const base::Value* result = reply.asDictionary() ? reply.find("result") : nullptr;
    if (result && result->isNull()) {
        showEmpty(kNoData);
        return;
    }
    Trains rows;
    for (const auto& element : arrayObjectForKey(reply, "result")) {
        rows.push_back(QVSearchTrainModel::initWithDic(dictionaryOrEmpty(element)));
    }
    // The row count comes from this array, so the reload must follow the swap at once.
    setBaseListArr(std::move(rows));
    baseTable()->reloadData();
}

ui::TableViewCellPtr QVTrainSearchResultV::cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    auto cell = std::dynamic_pointer_cast<QVTrainSearchTableViewCell>(
        table.dequeueReusableCellWithIdentifier(QVTrainSearchTableViewCell::kReuseIdentifier, ip));
    // Expects a row below numberOfRowsInSection, which counts this same array.
    cell->setCellContent(*baseListArr_[static_cast<std::size_t>(ip.row)]);
    return cell;
}

std::optional<double> QVTrainSearchResultV::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
    return QVTrainSearchTableViewCell::kHeight;
}

void QVTrainSearchResultV::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    table.deselectRowAtIndexPath(ip, ui::Animated::Yes);
}
