/*
 * Turns the loaded comments into section headers and their replies into table cells, and answers
 * the matching counts and heights. Lookups go through comment() and reply(), which check the index
 * and give nullptr outside the list, so a stale index path yields zero rows, zero height or an
 * empty cell. Views and heights are both worked out from the layout geometry with the same width_,
 * which keeps what is drawn in step with the space the table reserves.
 */
#include "app/disclose/comments/DiscloseCommentTable.h"

#include <algorithm>
#include <cmath>

#include "app/disclose/comments/Disclose_CommentRowView.h"
#include "app/disclose/comments/DiscloseCommentLayout.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/scroll/ScrollView.h"
#include "platform/ui/table/TableViewCell.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

namespace {

// Only the frame a header starts with; the height the table reserves comes from headerHeight().
constexpr double kHeaderHeight = 90;
constexpr const char* kTopCapImage = "Comment_upBackground_image.png";
constexpr const char* kBottomCapImage = "Comment_bottomBackground_image.png";

void addPicture(ui::View& parent, const char* name, const ui::Rect& frame, const char* imageName) {
    auto picture = ui::ImageView::create(frame);
    picture->setName(name);
    picture->setImage(ui::Image::imageNamed(imageName));
    parent.addSubview(picture);
}

}  // namespace

// The pointer leads into comments_ itself, so it holds only until that vector is changed. Negative
// sections are refused before the cast, which would turn them into huge indexes.
const Disclose_CommentRecord* DiscloseCommentTable::comment(long section) const {
    if (section < 0 || section >= numberOfSections()) return nullptr;
    return &comments_[static_cast<std::size_t>(section)];
}

const Disclose_CommentRecord* DiscloseCommentTable::reply(const ui::IndexPath& ip) const {
    const Disclose_CommentRecord* owner = comment(ip.section);
    if (!owner || ip.row < 0 || ip.row >= static_cast<long>(owner->child.size())) return nullptr;
    return &owner->child[static_cast<std::size_t>(ip.row)];
}

long DiscloseCommentTable::numberOfRows(long section) const {
    const Disclose_CommentRecord* owner = comment(section);
    return owner ? static_cast<long>(owner->child.size()) : 0;
}

std::shared_ptr<ui::View> DiscloseCommentTable::headerView(
    long section, const std::weak_ptr<Disclose_CommentSectionViewDelegate>& delegate) const {
    const Disclose_CommentRecord* owner = comment(section);
    if (!owner) return nullptr;
    // The section index is handed over here because the header tags itself and its buttons with
    // it.
    auto header = Disclose_CommentSectionView::initWithFrame(ui::Rect(0, 0, width_, kHeaderHeight), section);
    header->setBackgroundColor(ui::Color::grey255(248));
    header->setDelegate(delegate);
    header->showComment(*owner, placement_);
    return header;
}

double DiscloseCommentTable::headerHeight(long section) const {
    const Disclose_CommentRecord* owner = comment(section);
    // Takes the same message, replies flag and width as showComment() does for the header, so both
    // arrive at the same geometry.
    return owner ? disclose_comments::headerGeometry(owner->message, !owner->child.empty(), width_).height : 0;
}

ui::TableViewCellPtr DiscloseCommentTable::cell(ui::TableView& table, const ui::IndexPath& ip) const {
    auto cell = table.dequeueReusableCellWithIdentifier(kReplyCellIdentifier);
    if (!cell) cell = ui::TableViewCell::create(ui::TableViewCellStyle::Default, kReplyCellIdentifier);
    cell->setSelectionStyle(ui::CellSelectionStyle::None);
    cell->setAccessoryType(ui::CellAccessoryType::None);
    const auto& content = cell->contentView();
    content->setBackgroundColor(ui::Color::grey255(248));
    // A reused cell showed another reply: start from an empty card.
    const auto old = content->subviews();
    // Walks a copy of the subview list, since removing views while walking the live list would
    // upset the loop.
    for (const auto& view : old) view->removeFromSuperview();

    const Disclose_CommentRecord* shown = reply(ip);
    if (!shown) return cell;
    const long count = numberOfRows(ip.section);
    // The two flags mark the first and last row of the card. With three replies, row 0 is first,
    // row 1 is neither and row 2 is last; a single reply is both at once.
    const auto g = disclose_comments::rowGeometry(shown->message, ip.row == 0, ip.row == count - 1, width_);
    if (g.topCap) addPicture(*content, "topCap", *g.topCap, kTopCapImage);
    if (g.bottomCap) addPicture(*content, "bottomCap", *g.bottomCap, kBottomCapImage);
    if (g.separator) addPicture(*content, "separator", *g.separator, Disclose_CommentSectionView::kSeparatorImage);
    if (g.divider) {
        auto divider = ui::Label::create(*g.divider);
        divider->setName("divider");
        divider->setBackgroundColor(ui::Color::rgb255(220, 221, 223));
        content->addSubview(divider);
    }
    // The row gets its frame from the geometry but also the full table width, from which it places
    // its labels and mark.
    auto row = Disclose_CommentRowView::initWithFrame(g.replyView, width_);
    row->setBackgroundColor(ui::Color::rgb255(244, 245, 249));
    row->showReply(*shown, g);
    // Over the caps and lines.
    content->addSubview(row);
    return cell;
}

double DiscloseCommentTable::rowHeight(const ui::IndexPath& ip) const {
    const Disclose_CommentRecord* shown = reply(ip);
    if (!shown) return 0;
    const long count = numberOfRows(ip.section);
    // Has to pass the same arguments as cell(), or the card would no longer fit its row.
    return disclose_comments::rowGeometry(shown->message, ip.row == 0, ip.row == count - 1, width_).height;
}

