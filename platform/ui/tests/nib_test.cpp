/*
 * Registers builder functions under nib names, then loads them by name and checks the views that
 * come back. Loading runs the builder, which makes the tree and fills outlets on a cell or owner,
 * and the loaded cell is then awakened. Both tests call registerNibs first, because the lookups
 * depend on those entries.
 */
#include "platform/ui/nib/NibRegistry.h"
#include "platform/ui/tests/UiTest.h"
#include "platform/ui/views/Label.h"

namespace ui {
namespace {

using NibTest = test::UiTest;

// A cell laid out in a nib, with an outlet and an awake step.
class GridCell : public View, public NibAwakable {
public:
    static std::shared_ptr<GridCell> create(Rect f) { return adopt(new GridCell(f)); }
    std::shared_ptr<Label> titleLabel;  // outlet
    bool awoke = false;
    void awakeFromNib() override { awoke = true; }

protected:
    using View::View;
};

// An owner whose outlets the nib fills.
struct Owner : Responder {
    std::shared_ptr<Label> headline;
};

void registerNibs() {
    NibRegistry::add("GridCell", [](Responder*) {
        auto cell = GridCell::create(Rect(0, 0, 100, 120));
        cell->titleLabel = Label::create(Rect(0, 100, 100, 20));
        cell->addSubview(cell->titleLabel);
        return std::vector<std::shared_ptr<View>>{cell};
    });
    NibRegistry::add<Owner>("Headline", [](Owner* owner) {
        auto label = Label::create(Rect(0, 0, 320, 44));
        // The owner is optional: without one the outlet is skipped, but the label is still built
        // and returned.
        if (owner) owner->headline = label;
        // The order matters to the test, which expects the outlet to be the object at index 1.
        return std::vector<std::shared_ptr<View>>{View::create(), label};
    });
    NibRegistry::add("Headline_ipad", [](Responder*) { return std::vector<std::shared_ptr<View>>{View::create(Rect(0, 0, 768, 44))}; });
}

TEST_F(NibTest, LoadingBuildsTheTreeWiresOutletsAndAwakens) {
    registerNibs();
    auto cell = NibRegistry::loadFirst<GridCell>("GridCell");
    ASSERT_TRUE(cell);
    EXPECT_TRUE(cell->awoke);
    EXPECT_EQ(cell->frame(), Rect(0, 0, 100, 120));  // awaking keeps the frame
    ASSERT_TRUE(cell->titleLabel);
    auto owner = std::make_shared<Owner>();
    auto objects = NibRegistry::loadNibNamed("Headline", owner.get());
    EXPECT_EQ(objects.size(), 2u);
    EXPECT_EQ(owner->headline, objects[1]);
    EXPECT_TRUE(NibRegistry::loadNibNamed("Missing").empty());
    // A name with no builder gives an empty list from one call and null from the other, so neither
    // needs a prior check.
    EXPECT_EQ(NibRegistry::loadFirst<Label>("Missing"), nullptr);
}

TEST_F(NibTest, VariantsResolveByDeviceAndCandidates) {
    registerNibs();
    EXPECT_EQ(NibRegistry::resolve("Headline"), "Headline");
    EXPECT_EQ(NibRegistry::firstRegistered({"HeadlineNext", "Headline"}), "Headline");
    // The phone lookups have to come before this, since from here on the same name resolves to the
    // _ipad entry.
    ScopedDeviceProfile pad(DeviceProfile::iPad());
    EXPECT_EQ(NibRegistry::resolve("Headline"), "Headline_ipad");
    EXPECT_EQ(NibRegistry::loadNibNamed("Headline").front()->frame().size.width, 768);
}

}  // namespace
}  // namespace ui
