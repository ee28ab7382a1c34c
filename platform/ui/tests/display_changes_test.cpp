/*
 * Checks displayChangeCount(), a running count that rises when something the screen shows is
 * changed and stays put when a setter is given the value already in force. Two tests send tables
 * of named lambdas through the same loop: read the count, run the change, compare. A third moves
 * the test loop's clock to watch an image view's animation raise the count until its repeats run
 * out.
 */
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/app/Application.h"
#include "platform/ui/controls/SmallControls.h"
#include "platform/ui/tests/UiTest.h"
#include "platform/ui/textinput/TextField.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/DisplayChanges.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

namespace ui {
namespace {

// A small screen: a card holding a label, an image view, a button and a
// field, in the key window.
class DisplayChangesTest : public test::UiTest {
protected:
    DisplayChangesTest() {
        card->addSubview(label);
        card->addSubview(image);
        card->addSubview(button);
        card->addSubview(field);
        window->addSubview(card);
        label->setText("城市");
        image->setImage(red);
        // Settles layout before a test reads the count. Work left over from building the tree
        // would otherwise fall to the layout pass in the second table, which must find nothing to
        // do.
        View::layoutAllWindows();
    }

    // The text in what is printed when a case fails, because all cases of a table share one
    // assertion line.
    struct Case {
        std::string what;
        std::function<void()> change;
    };

    // These initialisers run after the base fixture is built and before the constructor body, so
    // the views and the red image exist when the body puts them together.
    std::shared_ptr<View> card = View::create({10, 10, 300, 200});
    std::shared_ptr<Label> label = Label::create({0, 0, 100, 20});
    std::shared_ptr<ImageView> image = ImageView::create({0, 30, 40, 40});
    std::shared_ptr<Button> button = Button::buttonWithType(ButtonType::Custom);
    std::shared_ptr<TextField> field = TextField::create({0, 120, 200, 30});
    ImagePtr red = Image::filled(4, 4, Color::redColor(), 1);
};

TEST_F(DisplayChangesTest, EveryChangeOfWhatTheScreenShowsMovesTheCount) {
    // The cases run in order on one screen with no reset between them, so each must differ from
    // the state the earlier ones left. The label, for example, has already left the card when its
    // text and colour change, and both changes must still count.
    const std::vector<Case> cases = {
        {"frame", [&] { card->setFrame({12, 10, 300, 200}); }},
        {"bounds origin (a scroll)", [&] { card->setBounds({0, 5, 300, 200}); }},
        {"transform", [&] { card->setTransform(AffineTransform::makeScale(2, 2)); }},
        {"alpha", [&] { card->setAlpha(0.5); }},
        {"hidden", [&] { card->setHidden(true); }},
        {"background", [&] { card->setBackgroundColor(Color::blueColor()); }},
        {"corner radius", [&] { card->layer().setCornerRadius(4); }},
        {"border", [&] { card->layer().setBorderWidth(1); }},
        {"border colour", [&] { card->layer().setBorderColor(Color::redColor()); }},
        {"clipping", [&] { card->setClipsToBounds(true); }},
        {"layer contents", [&] { card->layer().setContents(red); }},
        {"sublayer added", [&] { card->layer().addSublayer(Layer::create()); }},
        {"layer animation", [&] { card->layer().addAnimation(LayerAnimation::basic("opacity"), "fade"); }},
        {"subview added", [&] { card->addSubview(View::create()); }},
        {"subview removed", [&] { label->removeFromSuperview(); }},
        {"subview brought to front", [&] { card->bringSubviewToFront(image); }},
        {"label text", [&] { label->setText("服务"); }},
        {"label colour", [&] { label->setTextColor(Color::redColor()); }},
        {"image", [&] { image->setImage(Image::filled(4, 4, Color::blueColor(), 1)); }},
        {"button title", [&] { button->setTitle("OK", ControlState::Normal); }},
        {"button highlighted", [&] { button->setHighlighted(true); }},
        {"field text", [&] { field->setText("好"); }},
        {"drawRect content", [&] { card->setNeedsDisplay(); }},
        {"window made", [&] { Window::create({0, 0, 10, 10}); }},
        {"window level", [&] { window->setWindowLevel(kWindowLevelAlert); }},
        {"status bar", [&] { Application::shared().setStatusBarHidden(true); }},
    };
    for (const Case& c : cases) {
        // Read afresh for each case, so a rise caused by one change cannot make the next one pass.
        const std::uint64_t before = displayChangeCount();
        c.change();
        EXPECT_GT(displayChangeCount(), before) << c.what;
    }
}

TEST_F(DisplayChangesTest, SettingWhatIsAlreadyShownLeavesTheCountAlone) {
    // Each setter repeats the value in force after the fixture is built: the frame the card was
    // created with, alpha 1, not hidden, no background, radius 0. The status bar case also needs
    // the shared application to start with its bar showing.
    const std::vector<Case> cases = {
        {"same frame", [&] { card->setFrame({10, 10, 300, 200}); }},
        {"same alpha", [&] { card->setAlpha(1); }},
        {"same hidden", [&] { card->setHidden(false); }},
        {"same background", [&] { card->setBackgroundColor(std::nullopt); }},
        {"same corner radius", [&] { card->layer().setCornerRadius(0); }},
        {"same status bar", [&] { Application::shared().setStatusBarHidden(false); }},
        {"a layout pass with nothing to lay out", [&] { View::layoutAllWindows(); }},
        {"reading", [&] { (void)label->textLayout(); }},
    };
    for (const Case& c : cases) {
        const std::uint64_t before = displayChangeCount();
        c.change();
        EXPECT_EQ(displayChangeCount(), before) << c.what;
    }
}

TEST_F(DisplayChangesTest, AnAnimatingImageViewMarksItselfForEachFrameUntilItsRepeatsEnd) {
    image->setAnimationImages({red, Image::filled(4, 4, Color::blueColor(), 1)});
    // Two images in 0.2 s make 0.1 s per image, and two repeats end the animation at 0.4 s.
    image->setAnimationDuration(0.2);
    image->setAnimationRepeatCount(2);
    image->startAnimating();
    // Read after startAnimating(), so a rise caused by starting is not taken for the frame change.
    std::uint64_t before = displayChangeCount();
    loop.advance(0.1);
    EXPECT_EQ(image->currentAnimationFrame(), 1u);
    EXPECT_GT(displayChangeCount(), before) << "the second image is due";
    // Brings the clock to 0.5 s, past the end at 0.4 s.
    loop.advance(0.4);
    EXPECT_FALSE(image->isAnimating());
    // Read again because the remaining frames may have raised the count. From here a whole further
    // second must add nothing.
    before = displayChangeCount();
    loop.advance(1);
    EXPECT_EQ(displayChangeCount(), before) << "a finished animation keeps marking the view";
}

}  // namespace
}  // namespace ui
