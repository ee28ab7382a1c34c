/*
 * Lays out one poll card and fills it from a poll record. didCreate builds the views once, and
 * setVoteidDic then refills those same views each time it is called. The card stores no poll state
 * of its own: the button's title carries it, set from the record or by markVoted, and onClickSend
 * reads the title back to decide whether a tap reaches the delegate. The titles are therefore part
 * of the logic, not only wording.
 */
#include "app/share/votes/VoteidShowView.h"

#include "app/kit/gallery/RBImageView.h"
#include "app/network/NullSafe.h"
#include "app/share/votes/PollRecord.h"
#include "platform/base/Text.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/Label.h"

namespace {

// The card's content starts under the screen's 44-point title bar (the
// status bar's 20 points are inside the picture's own offset of 25).
constexpr double kContentTop = 44;
constexpr double kPictureTop = kContentTop + 25;
constexpr double kPictureHeight = 170;
// 44 + 25 + 170 = 239. The strip, the texts and the button are placed from this edge, so a change
// to the picture's height moves them with it.
constexpr double kPictureBottom = kPictureTop + kPictureHeight;

std::shared_ptr<ui::Label> cardLabel(const ui::Rect& frame, const ui::Font& font, const ui::Color& colour) {
    auto label = ui::Label::create(frame);
    label->setFont(font);
    label->setTextColor(colour);
    return label;
}

}  // namespace

std::shared_ptr<VoteidShowView> VoteidShowView::create(const ui::Rect& frame) { return adopt(new VoteidShowView(frame)); }

// The views are built here and not in a constructor because the button's target comes from
// sharedFromThis, which needs the card to have a shared owner already.
void VoteidShowView::didCreate() {
    ui::View::didCreate();
    const double width = frame().size.width;

    // The picture comes as the card's interface file has it: the default
    // picture shows until a poll's picture arrives, and stays when none does.
    imageView_ = RBImageView::initWithCoder({0, kPictureTop, 320, kPictureHeight});
    imageView_->setName("picture");
    addSubview(imageView_);
    // The strip runs from y 209 to 259, 30 points over the picture and 20 below it. It is added
    // after the picture and before the summary, so it darkens the one and lies behind the other.
    decBackImage_ = ui::View::create({0, kPictureBottom - 30, 320, 50});
    decBackImage_->setBackgroundColor(ui::Color(0, 0, 0, 0.5));
    addSubview(decBackImage_);
    decLable_ = cardLabel({20, kPictureBottom - 30, 280, 50}, ui::Font::systemFontOfSize(14), ui::Color::whiteColor());
    decLable_->setName("digest");
    decLable_->setNumberOfLines(2);
    addSubview(decLable_);

    questionLable_ = cardLabel({15, kPictureBottom + 30, width - 30, 44}, ui::Font::boldSystemFontOfSize(17),
                               ui::Color::blackColor());
    questionLable_->setName("question");
    questionLable_->setNumberOfLines(2);
    addSubview(questionLable_);
    // On a 320-point-wide card the state text spans x 15 to 215 and the date 215 to 305: they
    // share a row without overlapping.
    resultLable_ = cardLabel({15, kPictureBottom + 80, width - 120, 16}, ui::Font::systemFontOfSize(13),
                             ui::Color::grey255(110));
    resultLable_->setName("stateText");
    addSubview(resultLable_);
    dateLable_ = cardLabel({width - 105, kPictureBottom + 80, 90, 16}, ui::Font::systemFontOfSize(13),
                           ui::Color::grey255(110));
    dateLable_->setName("date");
    dateLable_->setTextAlignment(ui::TextAlignment::Right);
    addSubview(dateLable_);

    showViewBtn_ = ui::Button::create({60, kPictureBottom + 115, width - 120, 40});
    showViewBtn_->setName("showViewBtn");
    showViewBtn_->setTitle(kInterfaceButtonTitle, ui::ControlState::Normal);
    showViewBtn_->setTitleColor(ui::Color::whiteColor(), ui::ControlState::Normal);
    showViewBtn_->titleLabel()->setFont(ui::Font::boldSystemFontOfSize(17));
    showViewBtn_->setBackgroundColor(ui::Color::rgb255(88, 120, 201));
    showViewBtn_->addTarget(sharedFromThis<VoteidShowView>(), &VoteidShowView::onClickSend,
                            ui::ControlEvent::TouchUpInside);
    addSubview(showViewBtn_);
}

void VoteidShowView::setVoteidDic(const base::Value* record) {
    // A null pointer becomes a null value, so the reads below need no check of their own.
    const base::Value& shown = record ? *record : base::Value::null();
    const std::string picture = stringObjectForKey(shown, "imgsrc");
    if (picture.empty()) {
        // The default has to be put back by hand, as the card may still show an earlier record's
        // picture.
        imageView_->setImage(imageView_->defaultImg());
    } else {
        imageView_->setImageUrl(picture);
    }
    dateLable_->setText(stringObjectForKey(shown, "date"));
    decLable_->setText(stringObjectForKey(shown, "digest"));
    questionLable_->setText(stringObjectForKey(shown, "question"));
    showViewBtn_->setBackgroundColor(ui::Color::rgb255(88, 120, 201));
    showViewBtn_->setBackgroundImage(nullptr, ui::ControlState::Normal);
    showViewBtn_->setBackgroundImage(nullptr, ui::ControlState::Highlighted);
    switch (pollStateOf(shown)) {
    case PollState::Open:
        showViewBtn_->setTitle(kVoteTitle, ui::ControlState::Normal);
        resultLable_->setText("投票进行中,看看大家的态度");
        break;
    case PollState::Voted: markVoted(); break;
    case PollState::Ended:
        showViewBtn_->setTitle(kResultsTitle, ui::ControlState::Normal);
        resultLable_->setText("投票已结束，看看大家的态度");
        break;
    // The title and state text stay as they were. On a new card that is the interface file's
    // title, so a tap does nothing.
    case PollState::Unknown: break;
    }
}

void VoteidShowView::markVoted() {
    showViewBtn_->setTitle(kResultsTitle, ui::ControlState::Normal);
    resultLable_->setText(kVotedText);
}

void VoteidShowView::onClickSend() {
    // The interface file's own title is too short: only a card that showed a
    // poll's state opens the panel.
    const auto title = showViewBtn_->titleForState(ui::ControlState::Normal).value_or("");
    // "投票" has 2 UTF-16 units and stops here; "请您投票" and "查看结果" have 4 and pass. A new title of
    // three units or fewer would make the button dead.
    if (base::text::utf16Length(title) <= 3) return;
    if (auto delegate = showViewBtnDelegate_.lock()) delegate->showVoteidView();
}
