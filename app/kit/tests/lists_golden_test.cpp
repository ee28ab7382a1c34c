// Pictures of a refresh header in each state and of a grid.

#include <gtest/gtest.h>

#include "app/kit/lists/GlimRefreshTableHeaderView.h"
#include "app/kit/lists/VekTaNGridView.h"
#include "app/kit/lists/VekTaNGridViewCell.h"
#include "app/kit/tests/lists_fixture.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

using lists_test::ListsTest;

namespace {

// Renders list views at two pixels per point and compares the result with stored pictures: a
// refresh header in three states, then a grid of five cells. The device, the application's bundle
// and the key window come from ListsTest. Each test builds its views with fixed sizes and colours,
// so a difference points to the drawing or layout code, and hands them to expectGolden, which
// renders and compares. The header is rendered without being added to the window, while the grid
// is added and laid out first so that it has cells to show.
class DatedOwner : public GlimRefreshTableHeaderDelegate {
public:
    bool respondsToLastUpdated() const override { return true; }
};

class ListsGoldenTest : public ListsTest {
protected:
    // ASSERT_TRUE leaves only this helper, so after a failed render the calling test still goes on
    // to its next picture.
    void expectGolden(ui::View& view, const std::string& name) {
        auto image = render::renderView(view, 2.0);
        ASSERT_TRUE(image);
        const auto result = render::matchGolden(*image, name, goldenOptions());
        EXPECT_TRUE(result.passed) << result.message;
    }
};

TEST_F(ListsGoldenTest, the_glim_header_in_each_state) {
    auto owner = std::make_shared<DatedOwner>();
    auto header = GlimRefreshTableHeaderView::create({0, 0, 320, 80});
    header->setDelegate(owner);
    const struct {
        std::int32_t state;
        const char* golden;
    } states[] = {
        {glim_state::kNormal, "lists_glim_header_normal"},
        {glim_state::kPulling, "lists_glim_header_pulling"},
        {glim_state::kLoading, "lists_glim_header_loading"},
    };
    // One header goes through the states in this order, so each picture also depends on what the
    // state before it left behind.
    for (const auto& s : states) {
        header->setState(s.state);
        expectGolden(*header, s.golden);
    }
}

class PictureItems : public VekTaNGridViewDataSource {
public:
    long numberOfItemsInGridView(VekTaNGridView&) override { return 5; }
    std::shared_ptr<VekTaNGridBaseCell> gridViewCellAtIndexPath(VekTaNGridView& grid, const ui::IndexPath& ip) override {
        const long index = grid.indexForIndexPath(ip);
        auto cell = VekTaNGridViewCell::create({0, 0, 140, 140});
        auto background = ui::View::create();
        background->setBackgroundColor(ui::Color::rgb255(230, 236, 245));
        cell->setBackgroundView(background);
        // The grid resizes a cell to its column, so the 140-point sizes here are only a start and
        // the masks make the parts follow.
        background->setAutoresizingMask(ui::AutoresizingMask::FlexibleWidth | ui::AutoresizingMask::FlexibleHeight);
        auto picture = ui::ImageView::create({0, 0, 140, 110});
        picture->setAutoresizingMask(ui::AutoresizingMask::FlexibleWidth | ui::AutoresizingMask::FlexibleHeight);
        // Dividing by 5.0 spreads the hues over 0, 0.2, 0.4, 0.6 and 0.8; an integer division
        // would give 0 for each of the five items.
        picture->setImage(ui::Image::filled(28, 22, ui::Color::colorWithHSB(index / 5.0, 0.5, 0.85, 1)));
        cell->addSubview(picture);
        auto label = ui::Label::create({0, 112, 140, 24});
        label->setAutoresizingMask(ui::AutoresizingMask::FlexibleWidth | ui::AutoresizingMask::FlexibleTopMargin);
        label->setTextAlignment(ui::TextAlignment::Center);
        label->setFont(ui::Font::systemFontOfSize(13));
        label->setText("图片新闻 " + std::to_string(index + 1));
        cell->addSubview(label);
        cell->setTextLabel(label);
        return cell;
    }
};

TEST_F(ListsGoldenTest, a_grid_of_five_pictures_in_two_columns) {
    auto items = std::make_shared<PictureItems>();
    auto grid = VekTaNGridView::create({0, 0, 320, 480});
    grid->setBackgroundColor(ui::Color::whiteColor());
    grid->setGridViewDataSource(items);
    grid->setMarginWidth(18);
    grid->setMarginHeight(4);
    grid->setRowHeight(152);
    window->addSubview(grid);
    grid->layoutIfNeeded();
    // Three rows of 152 points take 456 of the 480, so all five cells must be there before the
    // picture is worth comparing.
    ASSERT_EQ(grid->visibleCells().size(), 5u);
    expectGolden(*grid, "lists_grid_five_items");
}

}  // namespace
