/*
 * Shows one notice's thread and sends the user's answer to it. Setting the record starts the
 * thread request, which may finish before or after the form is loaded. The reply's shape then
 * picks the notice or the comment layout and leaves behind what sendAnswer needs: isNotice_ for
 * the first, the ids and type for the second. Replies to the thread request and to both kinds of
 * answer arrive in the same wsopt and are told apart by operation type. An answer that succeeds
 * closes the screen.
 */
#include "app/settings/notices/PrivatesInfoDetailViewController.h"

#include "app/account/record/InforResource.h"
#include "app/kit/frame/BaseScreenBuilders.h"
#include "app/kit/frame/FrameMetrics.h"
#include "app/network/NullSafe.h"
#include "app/settings/notices/PrivateViews.h"
#include "app/news/rows/NewsPreview.h"
#include "platform/sdk/analytics/AppAnalytics.h"
#include "platform/sdk/toast/Toast.h"
#include "platform/ui/alerts/AlertView.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/scroll/ScrollView.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

namespace {

constexpr double kWidth = 320;
constexpr double kTitleWidth = 300;
constexpr double kClassicScreenHeight = 460;

void showAlert(const std::string& message) { ui::AlertView::create("", message, {}, "确定")->show(); }

}  // namespace

std::shared_ptr<PrivatesInfoDetailViewController> PrivatesInfoDetailViewController::create() {
    return std::shared_ptr<PrivatesInfoDetailViewController>(new PrivatesInfoDetailViewController());
}

PrivatesInfoDetailViewController::~PrivatesInfoDetailViewController() {
    // Identifies the screen by its plain address, since a shared pointer to it can no longer be
    // made inside the destructor.
    DownloadOperation::cancelDownloadByIdentity(this);
}

std::string PrivatesInfoDetailViewController::userId() { return InforResource::signedInUserId(); }

// The title label is filled from the record in viewDidLoad and not here, so the record has to be
// set before the view loads for its title to appear. A null record sends no request.
void PrivatesInfoDetailViewController::setPersonalInfo(std::shared_ptr<PrivateInfo> info) {
    personalInfo_ = std::move(info);
    requestThread();
}

void PrivatesInfoDetailViewController::requestThread() {
    if (!personalInfo_) return;
    // Cancels this screen's earlier operations first, so that the reply to a previous record is
    // not shown as the thread of the new one.
    DownloadOperation::cancelDownloadByDelegate(this);
    auto operation = WSOperation::operationWithType(kThreadType, sharedFromThis<PrivatesInfoDetailViewController>());
    operation->addPostData("noticeId", base::Value(personalInfo_->noticeId));
    operation->addPostData("userId", base::Value(userId()));
    operation->doAsyncConnnect();
}

// Builds the form from top to bottom. The rows below the title are placed from its measured height
// t, so a title of more lines pushes the answer box, the button and the thread down by the same
// amount.
void PrivatesInfoDetailViewController::viewDidLoad() {
    kit::BaseScreen::viewDidLoad();
    auto self = sharedFromThis<PrivatesInfoDetailViewController>();
    const double offset = kit::statusBarOffset();
    const double height = view()->bounds().size.height;
    view()->setBackgroundColor(ui::Color::rgb255(239, 239, 239));

    // Added first, so it lies behind the views added later and gets the touches that they leave.
    bgControl_ = ui::Control::create(ui::Rect(0, offset, kWidth, height - offset));
    bgControl_->setName("bgControl");
    bgControl_->addTarget(self, &PrivatesInfoDetailViewController::backgroundTapped, ui::ControlEvent::TouchDown);
    view()->addSubview(bgControl_);

    headBg_ = ui::ImageView::create(ui::Rect(0, 0, kWidth, offset + 44));
    headBg_->setName("headBg");
    headBg_->setBackgroundColor(kit::houseBlue());
    view()->addSubview(headBg_);
    titleLabel_ = kit::makeBarTitle(ui::Rect(119, offset + 11, 81, 24));
    titleLabel_->setName("titleLabel");
    titleLabel_->setText(kTitle);
    view()->addSubview(titleLabel_);
    backBtn_ = kit::makeBarButton("backBtn", ui::Rect(0, offset, 50, 44), "Public-BackBtn.png", "Public-BackBtnON.png");
    backBtn_->setHidden(false);
    // Both buttons call buttonPressed, which tells them apart by tag alone; a new button needs a
    // tag of its own.
    backBtn_->setTag(kBackTag);
    backBtn_->addTarget(self, &PrivatesInfoDetailViewController::buttonPressed, ui::ControlEvent::TouchUpInside);
    view()->addSubview(backBtn_);

    // The notice's title, measured at 300 points, on its background strip.
    titleLab_ = ui::Label::create();
    titleLab_->setName("titleLab");
    titleLab_->setBackgroundColor(ui::Color::clearColor());
    titleLab_->setTextColor(ui::Color::whiteColor());
    titleLab_->setFont(ui::Font::systemFontOfSize(14));
    titleLab_->setText(personalInfo_ ? personalInfo_->title : "");
    // The line count and the height are both taken at 300 points, the width of the label's frame
    // below, so that the whole title fits.
    titleLab_->setNumberOfLines(static_cast<int>(NewsPreview::maxLine(*titleLab_, kTitleWidth)));
    const double t = NewsPreview::sizeByLable(*titleLab_, kTitleWidth).height;
    const double titleTop = 50 + offset;
    // Reaches 8 points above the title and 10 below it, and 2 past the 320-point width on either
    // side. It is added before the label so that the text lies on top.
    auto strip = ui::ImageView::create(ui::Rect(-2, titleTop - 8, kWidth + 4, t + 18));
    strip->setName("titleStrip");
    strip->setImage(ui::Image::imageNamed("bg_tvvotetitle.png"));
    view()->addSubview(strip);
    titleLab_->setFrame(ui::Rect(10, titleTop, kTitleWidth, t));
    view()->addSubview(titleLab_);

    // Four points below the strip. With no status bar offset and a title 17 high, the strip runs
    // from 42 to 77 and the box starts at 81.
    const double y1 = t + 18 + 46 + offset;
    auto box = ui::ImageView::create(ui::Rect(19, y1, 282, 65));
    box->setImage(ui::Image::imageNamed("bg_commont.png"));
    view()->addSubview(box);
    // Lies inside the box picture, 10 points below its top edge and ending 7 above its bottom.
    commetText_ = ui::TextView::create(ui::Rect(19, y1 + 10, 282, 48));
    commetText_->setName("commetText");
    commetText_->setBackgroundColor(ui::Color::clearColor());
    // The delegate is handed over as a weak pointer: the screen holds the text view, and a strong
    // pointer back would keep both alive.
    commetText_->setDelegate(std::weak_ptr<ui::TextViewDelegate>(self));
    view()->addSubview(commetText_);

    // In the same example the button starts at 81 + 10 + 64 = 155 and ends at 188.
    const double y2 = y1 + 10 + 64 + offset;
    sendBtn_ = ui::Button::create(ui::Rect(55, y2, 210, 33));
    sendBtn_->setName("sendBtn");
    sendBtn_->setTag(kSendTag);
    sendBtn_->setTitle(std::string("回复"), ui::ControlState::Normal);
    sendBtn_->setTitleColor(ui::Color::whiteColor(), ui::ControlState::Normal);
    sendBtn_->setBackgroundColor(kit::skyBlue());
    sendBtn_->addTarget(self, &PrivatesInfoDetailViewController::buttonPressed, ui::ControlEvent::TouchUpInside);
    view()->addSubview(sendBtn_);

    // Starts 6 points below the button when there is no offset. It stays empty until a thread
    // arrives, and its height decides whether a comment thread has to scroll.
    commentView_ = ui::View::create(ui::Rect(0, y2 + 39 + offset, kWidth, kClassicScreenHeight - (y2 + 37)));
    commentView_->setName("commentView");
    commentView_->setBackgroundColor(ui::Color::whiteColor());
    view()->addSubview(commentView_);
}

void PrivatesInfoDetailViewController::viewWillAppear(bool animated) {
    kit::BaseScreen::viewWillAppear(animated);
    // The name has to match the one given in viewWillDisappear, or the page's begin and end would
    // not pair up.
    sdk::AppAnalytics::beginLogPageView(className());
}

void PrivatesInfoDetailViewController::viewWillDisappear(bool animated) {
    kit::BaseScreen::viewWillDisappear(animated);
    sdk::AppAnalytics::endLogPageView(className());
}

// ---- the thread ----

std::shared_ptr<ui::ScrollView> PrivatesInfoDetailViewController::threadScrollView() const {
    // Before the form is loaded there is no container to search. Null also comes back for a
    // comment thread that fits, as its entries are put straight into commentView_.
    if (!commentView_) return nullptr;
    for (const auto& subview : commentView_->subviews()) {
        if (auto scroll = std::dynamic_pointer_cast<ui::ScrollView>(subview)) return scroll;
    }
    return nullptr;
}

// For a thread, the type of "list2" makes the choice: an array is a notice thread, with the notice
// itself in "list", and an object is a comment thread. Any other reply shows nothing and leaves
// isNotice_ as it was.
void PrivatesInfoDetailViewController::wsopt(WSOperation& operation, const base::Value& info) {
    switch (operation.optType()) {
        case kThreadType: {
            // Called for its effect: the request may have been sent before the form was loaded,
            // and both show methods use commentView_, which viewDidLoad creates.
            view();
            const base::Dictionary* reply = info.asDictionary();
            const base::Value* thread = reply ? reply->find("list2") : nullptr;
            if (thread && thread->asArray()) {
                const base::Value* notice = reply->find("list");
                showNoticeThread(notice ? *notice : base::Value(), *thread->asArray());
            } else if (thread && thread->asDictionary()) {
                showCommentThread(*thread->asDictionary());
            }
            break;
        }
        case kNoticeAnswerType:
            sdk::Toast::show(kNoticeAnsweredMessage);
            dismissViewControllerAnimated(ui::Animated::Yes);
            break;
        case kCommentAnswerType:
            sdk::Toast::show(kCommentAnsweredMessage);
            dismissViewControllerAnimated(ui::Animated::Yes);
            break;
        default:
            break;
    }
}

bool PrivatesInfoDetailViewController::wsopt(WSOperation& operation, const fnd::Error& error) {
    // A failed answer leaves the screen open with the typed text.
    if (operation.optType() == kThreadType) showAlert(error.localizedDescription());
    return true;
}

void PrivatesInfoDetailViewController::showNoticeThread(const base::Value& notice, const base::Array& answers) {
    // From here on sendAnswer posts to the notice instead of to a comment.
    isNotice_ = true;
    const ui::Rect area = commentView_->bounds();
    auto scroll = ui::ScrollView::create(area);
    scroll->setName("threadScroll");
    commentView_->addSubview(scroll);
    // The y at which the next entry goes, and so also the content height so far.
    double stack = 0;
    if (auto email = DicElement::elementWithDic<PrivateEmail>(&notice)) {
        // Height 0 is enough at this point, but the width has to be right, because getSize
        // measures at the view's own width.
        auto head = PrivateNewCommentView::create(ui::Rect(0, 0, kWidth, 0));
        head->setPrivateEmail(email);
        // Has to follow setPrivateEmail, which supplies the texts, and stores the heights that the
        // entry's layout uses.
        stack = head->getSize().height;
        head->setFrame(ui::Rect(0, 0, kWidth, stack));
        scroll->addSubview(head);
        scroll->setContentSize(ui::Size(kWidth, stack));
    }
    // With a notice 63 high and two answers of 78, the answers start at 63 and 141 and the content
    // ends at 219.
    for (const auto& object : answers) {
        auto email = DicElement::elementWithDic<PrivateEmail>(&object);
        // Skipped before stack grows, so an unusable element leaves no gap.
        if (!email) continue;
        // Replaces the title from the reply before the record is handed to the entry, so that the
        // heading reads as the user's own.
        email->title = kMe;
        auto entry = PrivateMyCommentView::create(ui::Rect(10, stack, kTitleWidth, 0));
        entry->setPrivateEmail(email);
        const double height = entry->getSize().height;
        entry->setFrame(ui::Rect(10, stack, kTitleWidth, height));
        scroll->addSubview(entry);
        stack += height;
        scroll->setContentSize(ui::Size(kWidth, stack));
    }
}

void PrivatesInfoDetailViewController::showCommentThread(const base::Dictionary& thread) {
    const base::Value* mine = thread.find("myComment");
    const base::Value* answer = thread.find("newComment");
    auto myComment = mine ? DicElement::elementWithDic<PrivateComment>(mine) : nullptr;
    auto newComment = answer ? DicElement::elementWithDic<PrivateComment>(answer) : nullptr;
    // The answer goes to the new comment's thread, under its order.
    const base::Dictionary answerFields = dictionaryObjectForKey(thread, "newComment");
    // Kept for sendAnswer, which posts this value back under another key, "relatedOrder"; the next
    // two keep their names. The key here is all lower case.
    orderId_ = stringObjectForKey(answerFields, "orderid");
    relateId_ = stringObjectForKey(answerFields, "relateId");
    type_ = stringObjectForKey(answerFields, "type");

    // The new comment on top, the user's own under it; an entry that is no
    // object is left out.
    std::shared_ptr<PrivateNewCommentView> head;
    // Starts with height 0, so the user's own comment moves to the top when there is no new
    // comment.
    ui::Size headSize(kWidth, 0);
    if (newComment) {
        head = PrivateNewCommentView::create(ui::Rect(0, 0, kWidth, 0));
        head->setPrivateComment(newComment);
        headSize = head->getSize();
        head->setFrame(ui::Rect(0, 0, headSize.width, headSize.height));
    }
    std::shared_ptr<PrivateMyCommentView> own;
    double ownHeight = 0;
    if (myComment) {
        myComment->userName = kMe;
        own = PrivateMyCommentView::create(ui::Rect(10, headSize.height, kTitleWidth, 0));
        own->setPrivateComment(myComment);
        ownHeight = own->getSize().height;
        own->setFrame(ui::Rect(10, headSize.height, kTitleWidth, ownHeight));
    }

    const ui::Rect area = commentView_->bounds();
    // Ten points are kept free at the end. Entries of 63 and 78 need 151, so they scroll in an
    // area 150 high and not in one of 151.
    const double total = ownHeight + 10 + headSize.height;
    // Both entries go into one holder, the container itself or the scroll view. Their frames hold
    // for either, as the scroll view fills the container's bounds.
    std::shared_ptr<ui::View> holder = commentView_;
    if (total > area.size.height) {
        auto scroll = ui::ScrollView::create(area);
        scroll->setName("threadScroll");
        scroll->setContentSize(ui::Size(headSize.width, total));
        commentView_->addSubview(scroll);
        holder = scroll;
    }
    if (head) holder->addSubview(head);
    if (own) holder->addSubview(own);
}

// ---- answering ----

void PrivatesInfoDetailViewController::buttonPressed(ui::Button& sender) {
    if (sender.tag() == kBackTag) {
        dismissViewControllerAnimated(ui::Animated::Yes);
    } else if (sender.tag() == kSendTag) {
        sendAnswer();
    }
}

void PrivatesInfoDetailViewController::sendAnswer() {
    // Needs the loaded form, as commetText_ is made in viewDidLoad. Only a text of no characters
    // is refused; spaces count as an answer.
    const std::string text = commetText_->text();
    if (text.empty()) {
        showAlert(kEmptyAnswerMessage);
        return;
    }
    // Drops this screen's operations still under way, so a second tap on the button replaces the
    // first request.
    DownloadOperation::cancelDownloadByDelegate(this);
    auto self = sharedFromThis<PrivatesInfoDetailViewController>();
    std::shared_ptr<WSOperation> operation;
    // The two services take different fields. A notice is named by the ids of the record the
    // screen was given, a comment by the values showCommentThread kept from the reply. The text
    // itself goes out as "content" for a notice and as "comment" for a comment.
    if (isNotice_) {
        operation = WSOperation::operationWithType(kNoticeAnswerType, self);
        operation->addPostData("noticeId", base::Value(personalInfo_ ? personalInfo_->noticeId : ""));
        operation->addPostData("baseId", base::Value(personalInfo_ ? personalInfo_->baseId : ""));
        operation->addPostData("userId", base::Value(userId()));
        operation->addPostData("content", base::Value(text));
    } else {
        operation = WSOperation::operationWithType(kCommentAnswerType, self);
        operation->addPostData("relateId", base::Value(relateId_));
        operation->addPostData("type", base::Value(type_));
        operation->addPostData("comment", base::Value(text));
        operation->addPostData("userId", base::Value(userId()));
        operation->addPostData("relatedOrder", base::Value(orderId_));
    }
    operation->doAsyncConnnect();
}

// Giving up first responder closes the keyboard; the typed text stays in the box.
void PrivatesInfoDetailViewController::backgroundTapped() { commetText_->resignFirstResponder(); }
