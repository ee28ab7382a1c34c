/*
 * Builds one finished ranking row from a server entry and its place. create() makes a new cell
 * each time, and build() lays out all its views at fixed positions, then colours the three labels
 * together if the place is on the podium.
 */
#include "app/traffic/ranking/RankingCell.h"

#include "app/network/NullSafe.h"
#include "platform/base/Format.h"

namespace {

// Half of this is the corner radius, 16, which turns the square picture into a circle.
constexpr double kAvatarSide = 32;

// Places 1 to 3 stand out; the others keep the default colours.
std::optional<ui::Color> podiumColour(long place) {
    switch (place) {
        case 1: return ui::Color::orangeColor();
        case 2: return ui::Color::purpleColor();
        case 3: return ui::Color::blueColor();
        default: return std::nullopt;
    }
}

std::shared_ptr<ui::Label> rankingLabel(const ui::Rect& frame, ui::TextAlignment alignment, const std::string& text) {
    auto label = ui::Label::create(frame);
    label->setTextAlignment(alignment);
    label->setBackgroundColor(ui::Color::clearColor());
    label->setText(text);
    return label;
}

}  // namespace

std::shared_ptr<RankingCell> RankingCell::create(const base::Value& entry, long place) {
    auto cell = adopt(new RankingCell());
    cell->build(entry, place);
    return cell;
}

std::string RankingCell::countText(const base::Value& entry) {
    // A count of 12 reads "12条".
    return stringObjectForKey(entry, "traffic_count") + "条";
}

void RankingCell::build(const base::Value& entry, long place) {
    setSelectionStyle(ui::CellSelectionStyle::None);
    auto content = contentView();
    rankNum_ = rankingLabel(ui::Rect(10, 5, 30, 40), ui::TextAlignment::Center, base::format("%ld", place));
    rankNum_->setName("rankNum");
    content->addSubview(rankNum_);

    headIMG_ = sdk::RemoteImageView::create(ui::Rect(43, 10, kAvatarSide, kAvatarSide));
    headIMG_->setName("headIMG");
    headIMG_->setBackgroundColor(ui::Color::clearColor());
    headIMG_->layer().setCornerRadius(kAvatarSide / 2);
    // The corner radius alone does not cut the picture; clipping does.
    headIMG_->setClipsToBounds(true);
    headIMG_->setImageURL(stringObjectForKey(entry, "avatar"));
    content->addSubview(headIMG_);

    // The name is shown only when it is a text; any other kind reads as none.
    const std::string* nick = entry.findString("nick");
    // The name is copied into the label's text, since nick only points into the entry.
    nameL_ = rankingLabel(ui::Rect(90, 5, 200, 40), ui::TextAlignment::Left, nick ? *nick : std::string());
    nameL_->setName("nameL");
    content->addSubview(nameL_);

    countNum_ = rankingLabel(ui::Rect(260, 5, 50, 40), ui::TextAlignment::Right, countText(entry));
    countNum_->setName("countNum");
    content->addSubview(countNum_);

    if (const auto colour = podiumColour(place)) {
        // Runs last because all three labels must exist by now. From place 4 on there is no colour
        // and this is skipped.
        for (const auto& label : {rankNum_, nameL_, countNum_}) label->setTextColor(*colour);
    }
}
