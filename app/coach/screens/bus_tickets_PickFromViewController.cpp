/*
 * Looks up stations by keyword and lists them under one section. The end of an edit sends the
 * query, and loadingDatas turns the reply, or the one kept from an earlier visit, into rows. The
 * table draws its sections from areas_ and its rows from sitesArray_, while areaSites_ holds the
 * full lists that keyvalueChanged goes back to. The core manager's dictionary is shared state:
 * loadingDatas writes the stations into it and the destructor empties it.
 */
#include "app/coach/screens/bus_tickets_PickFromViewController.h"

#include "app/coach/base/ViewControllerBusTickets.h"
#include "app/coach/core/QVHTTPTicketEngine.h"
#include "app/storage/QVDataSingleton.h"
#include "platform/base/Guard.h"
#include "platform/base/Json.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/runloop/Clock.h"
#include "platform/ui/app/DeviceProfile.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/table/TableViewCell.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

namespace {

// Fixed width of the search header and the row separator; the section band takes the table's width
// instead.
constexpr double kPickFromWidth = 320;

const ui::Color& pickFromBackground() {
    static const ui::Color colour = ui::Color::grey255(248);
    return colour;
}

std::shared_ptr<ui::Label> pickFromLabel(const ui::Rect& frame, const ui::Font& font, const std::string& text) {
    auto label = ui::Label::create(frame);
    label->setFont(font);
    label->setText(text);
    return label;
}

}  // namespace

// The picker must be owned by a shared pointer, since buildHeader and keyvalueEndEditing take
// shared and weak references to it.
std::shared_ptr<bus_tickets_PickFromViewController> bus_tickets_PickFromViewController::create() {
    return std::shared_ptr<bus_tickets_PickFromViewController>(new bus_tickets_PickFromViewController());
}

// The manager's dictionary is emptied as a whole, not just the entry under kSectionCode, but only
// if loadingDatas has put a reply there. A picker that merely read the cache leaves it as it was.
bus_tickets_PickFromViewController::~bus_tickets_PickFromViewController() {
    areas_.clear();
    areaSites_.clear();
    if (sharesManagerTable_) bus_tickets_CoreMgr::instance()->setAreaSitesDict({});
}

std::string bus_tickets_PickFromViewController::navBarBGImageName() {
    return ui::DeviceProfile::current().systemVersionFloat() >= 7 ? "bus_tickets_navbar_bg_alt_transparentIOS7.png"
                                                                   : "bus_tickets_navbar_bg_alt.png";
}

// The spinner views must exist before startSpin is given them. The kept reply comes last because
// loadingDatas replaces whatever areas the cache supplied with its own single section.
void bus_tickets_PickFromViewController::viewDidLoad() {
    bus_tickets_BasetTableViewController::viewDidLoad();
    tableView()->setSeparatorStyle(ui::SeparatorStyle::None);
    tableView()->setBackgroundColor(pickFromBackground());
    sitesArray_.clear();
    buildSpinner();
    buildHeader();

    areas_ = bus_tickets_CoreMgr::instance()->loadAreaSitesFromCacheWithSitesData(areaSites_);
    if (!areas_.empty()) {
        tableView()->reloadData();
    } else {
        ViewControllerBusTickets::startSpin(*this, spinnerView_, spinnerShadow_);
    }
    // The last stations found, at once and without a request.
    if (auto kept = QVDataSingleton::getInstance().busTicketFrom()) loadingDatas(base::json::parse(*kept));
}

void bus_tickets_PickFromViewController::buildSpinner() {
    spinnerView_ = ui::ImageView::createWithImage(ui::Image::imageNamed("bus_tickets_busnumbers_loadspinner.png"));
    spinnerShadow_ =
        ui::ImageView::createWithImage(ui::Image::imageNamed("bus_tickets_busnumbers_loadspinner_shadow.png"));
    spinnerView_->setHidden(true);
    spinnerShadow_->setHidden(true);
    const ui::Rect bounds = view()->bounds();
    // The wheel sits 64 points above the middle: in a view 568 high its centre is at 284 - 64 =
    // 220. The shadow's top edge touches the wheel's bottom edge, so a wheel 40 high and a shadow
    // 10 high put the shadow's centre at 220 + 20 + 5 = 245. Both sizes come from the images,
    // which therefore have to be loaded first.
    spinnerView_->setCenter(ui::Point(bounds.size.width / 2, bounds.size.height / 2 - 64));
    const ui::Point wheel = spinnerView_->center();
    spinnerShadow_->setCenter(ui::Point(
        wheel.x, wheel.y + spinnerView_->frame().size.height / 2 + spinnerShadow_->frame().size.height / 2));
    view()->addSubview(spinnerView_);
    view()->addSubview(spinnerShadow_);
}

// The field leaves 8 points above and below it in the 46 point header, and 10 at either side.
void bus_tickets_PickFromViewController::buildHeader() {
    auto header = ui::View::create(ui::Rect(0, 0, kPickFromWidth, 46));
    searchText_ = ui::TextField::create(ui::Rect(10, 8, kPickFromWidth - 20, 30));
    searchText_->setName("searchText");
    searchText_->setPlaceholder(kPlaceholder);
    searchText_->setReturnKeyType(ui::ReturnKeyType::Search);
    searchText_->setDelegate(
        std::static_pointer_cast<ui::TextFieldDelegate>(sharedFromThis<bus_tickets_PickFromViewController>()));
    header->addSubview(searchText_);
    tableView()->setTableHeaderView(header);
}

// Return just gives up the keyboard; the query follows from textFieldDidEndEditing. Asking here as
// well would send the same keyword twice.
bool bus_tickets_PickFromViewController::textFieldShouldReturn(ui::TextField&) {
    ViewControllerBusTickets::resignAllTextInputFromRootView(view());
    return true;
}

// Runs however the edit ends, with or without the return key, and an empty field is queried like
// any other text.
void bus_tickets_PickFromViewController::textFieldDidEndEditing(ui::TextField&) { keyvalueEndEditing(); }

void bus_tickets_PickFromViewController::keyvalueEndEditing() {
    // Queries run side by side: the reply of a word typed before, coming
    // after the newer query's, would list its stations under the new word.
    const std::uint64_t serial = ++keywordSerial_;
    // Each query carries the serial it was sent with. If "A" goes out as 1 and "B" as 2, the reply
    // for "A" finds keywordSerial_ at 2 and is dropped, whichever arrives first. The weak
    // reference keeps a pending query from owning the picker.
    QVHTTPTicketEngine::getInstance()->getDestinationWithKeywords(
        searchText_->text(),
        base::guard(weak_from_this(),
                    [serial](ui::Responder& responder, const auto&, const auto& reply) {
                        if (serial != static_cast<bus_tickets_PickFromViewController&>(responder).keywordSerial_) {
                            return;
                        }
                        const base::Array* stations = reply ? reply->findArray("data") : nullptr;
                        // An empty answer keeps the rows and the kept reply.
                        if (!stations || stations->empty()) return;
                        static_cast<bus_tickets_PickFromViewController&>(responder).loadingDatas(reply);
                        // The whole reply is written, not just its stations, because viewDidLoad
                        // passes the parsed text back to loadingDatas, which looks for "data"
                        // again.
                        auto& store = QVDataSingleton::getInstance();
                        store.setBusTicketFromSaveTime(fnd::DateFormatter(kSaveTimeFormat).stringFromDate(rt::now()));
                        store.setBusTicketFrom(base::json::write(*reply));
                    }),
        nullptr);
}

// Replaces the section and its rows together. A reply without a "data" array leaves the section
// with no rows; keyvalueEndEditing filters such replies out before calling.
void bus_tickets_PickFromViewController::loadingDatas(const std::optional<base::Value>& reply) {
    if (!reply) return;
    bus_tickets_Area area;
    area.name = kSectionName;
    area.code = kSectionCode;
    std::vector<bus_tickets_Site> sites;
    if (const base::Array* stations = reply->findArray("data")) {
        for (const auto& station : *stations) {
            bus_tickets_Site site;
            // A code of any non-null type is taken through stringValue. A station lacking a code
            // or a name is still added, so rows match the reply's entries one for one.
            if (const base::Value* code = station.find("stationcode"); code && !code->isNull()) {
                site.areaCode = code->stringValue();
            }
            // The name is shown as it is: only a text counts.
            if (const base::Value* name = station.find("name"); name && name->isString()) {
                site.areaName = *name->asString();
            }
            sites.push_back(std::move(site));
        }
    }
    auto manager = bus_tickets_CoreMgr::instance();
    // Works on a copy of the dictionary and sets it back, so entries under other codes survive and
    // the one under kSectionCode is replaced. The stations are copied into it before being moved
    // to sitesArray_; the other order would store an empty list. areaSites_ is read again
    // afterwards so that it includes the new entry.
    auto known = manager->areaSitesDict();
    known[kSectionCode] = sites;
    manager->setAreaSitesDict(known);
    sitesArray_ = std::move(sites);
    areas_ = {area};
    areaSites_ = manager->areaSitesDict();
    sharesManagerTable_ = true;
    tableView()->reloadData();
}

// Narrows the rows now shown, not the full list. From "北京", "北海" and "上海", typing "北" leaves two,
// and a following "海" leaves "北海" alone. Clearing the field brings back the full list of the first
// area.
void bus_tickets_PickFromViewController::keyvalueChanged() {
    const std::string typed = searchText_->text();
    if (typed.empty() && !areas_.empty()) {
        const auto found = areaSites_.find(areas_.front().code.value_or(""));
        sitesArray_ = found != areaSites_.end() ? found->second : std::vector<bus_tickets_Site>();
        tableView()->reloadData();
    }
    // An empty text is found in every name, so after a clear this pass drops just the stations
    // that have no name.
    std::vector<bus_tickets_Site> matches;
    for (const auto& site : sitesArray_) {
        if (site.areaName && site.areaName->find(typed) != std::string::npos) matches.push_back(site);
    }
    // With no match the rows stay as they are, so the table does not go blank while typing.
    if (matches.empty()) return;
    sitesArray_ = std::move(matches);
    tableView()->reloadData();
}

long bus_tickets_PickFromViewController::numberOfSectionsInTableView(ui::TableView&) {
    return static_cast<long>(areas_.size());
}

// The count ignores the section because sitesArray_ is not split by area; it fits the one section
// loadingDatas makes.
long bus_tickets_PickFromViewController::numberOfRowsInSection(ui::TableView&, long) {
    return static_cast<long>(sitesArray_.size());
}

std::shared_ptr<ui::View> bus_tickets_PickFromViewController::viewForHeaderInSection(ui::TableView& table,
                                                                                    long section) {
    // The section's band spans the table, whatever the screen's width.
    auto header = ui::View::create(ui::Rect(0, 0, table.bounds().size.width, 44));
    header->setBackgroundColor(ui::Color::grey255(230));
    const auto& area = areas_[static_cast<std::size_t>(section)];
    header->addSubview(pickFromLabel(ui::Rect(10, 10, 280, 30), ui::Font::boldSystemFontOfSize(17),
                                     area.name.value_or("")));
    return header;
}

// A new cell gets its label and separator once; a recycled one has its label found again by name.
// The name set at creation and the one searched for must stay equal, or recycled rows keep the
// text of an earlier station. The separator at 43 fills the last point of the 44 point row.
ui::TableViewCellPtr bus_tickets_PickFromViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                               const ui::IndexPath& indexPath) {
    auto cell = table.dequeueReusableCellWithIdentifier(kCellIdentifier);
    std::shared_ptr<ui::Label> label;
    if (!cell) {
        cell = ui::TableViewCell::create(ui::TableViewCellStyle::Default, kCellIdentifier);
        cell->setBackgroundColor(pickFromBackground());
        cell->setSelectionStyle(ui::CellSelectionStyle::Gray);
        label = pickFromLabel(ui::Rect(20, 10, 280, 30), ui::Font::systemFontOfSize(15), {});
        label->setName("bus_tickets_pickfrom_name");
        cell->contentView()->addSubview(label);
        auto separator =
            ui::ImageView::createWithImage(ui::Image::imageNamed("bus_tickets_PickFrom_cell_seperator.png"));
        separator->setFrame(ui::Rect(0, 43, kPickFromWidth, 1));
        cell->contentView()->addSubview(separator);
    } else {
        for (const auto& subview : cell->contentView()->subviews()) {
            if (subview->name() == "bus_tickets_pickfrom_name") label = std::static_pointer_cast<ui::Label>(subview);
        }
    }
    if (label) label->setText(sitesArray_[static_cast<std::size_t>(indexPath.row)].areaName.value_or(""));
    return cell;
}

// A missing code or name reaches the delegate as an empty string. value_or makes copies, so the
// strings stay valid even if the delegate changes the rows during the call.
void bus_tickets_PickFromViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) {
    table.deselectRowAtIndexPath(indexPath, ui::Animated::Yes);
    auto delegate = delegate_.lock();
    if (!delegate) return;
    const auto& site = sitesArray_[static_cast<std::size_t>(indexPath.row)];
    delegate->bus_tickets_PickFromViewController_didPickFromAreaCode(*this, site.areaCode.value_or(""),
                                                                    site.areaName.value_or(""));
}
