/*
 * Runs matchGolden against golden and output folders inside a temporary directory, so no test
 * depends on goldens stored elsewhere. Whether a call compares with the golden or writes it
 * depends on an environment variable, which is state shared by the whole process. The fixture
 * clears that variable for each test, and a test that needs a golden sets it to "1" in an inner
 * block. Leaving the block restores the cleared state, so the calls after it compare again.
 */
#include "platform/render/Snapshot.h"

#include <cstdlib>

#include "platform/render/tests/RenderFixture.h"

namespace render::testing {
namespace {

namespace fs = std::filesystem;

// Unsets QV_UPDATE_GOLDENS for the test (and sets it when asked), then puts
// the previous value back.
class UpdateVariable {
public:
    explicit UpdateVariable(const char* value) {
        // The old value is copied into a string because the pointer from getenv may not survive
        // the setenv or unsetenv below.
        if (const char* old = std::getenv(kUpdateGoldensVariable)) previous_ = old;
        if (value) {
            setenv(kUpdateGoldensVariable, value, 1);
        } else {
            unsetenv(kUpdateGoldensVariable);
        }
    }
    ~UpdateVariable() {
        if (previous_) {
            setenv(kUpdateGoldensVariable, previous_->c_str(), 1);
        } else {
            unsetenv(kUpdateGoldensVariable);
        }
    }

private:
    // Empty when the variable was not set at all, which the destructor must tell apart from a
    // variable set to an empty value.
    std::optional<std::string> previous_;
};

class SnapshotTest : public RenderTest {
protected:
    SnapshotOptions optionsIn(const TempDir& dir) {
        SnapshotOptions options;
        options.goldenDir = (dir.path() / "golden").string();
        options.outputDir = (dir.path() / "out").string();
        return options;
    }
    // A 4×4 red picture with one pixel changed by `delta` in blue.
    static ui::ImagePtr redWithOnePixelOff(int delta) {
        ui::PixelBuffer pixels(4, 4);
        for (auto& p : pixels.pixels) p = 0xFFFF0000u;
        // Index 5 in rows of 4 is x = 1, y = 1, the pixel the diff test looks up. Blue starts at
        // zero, so the OR stores delta as it is; a delta above 255 would spill into green.
        pixels.pixels[5] = 0xFFFF0000u | static_cast<std::uint32_t>(delta);
        return ui::Image::imageWithPixels(std::move(pixels));
    }
    TempDir dir_;
    // Built before the test body and destroyed after it, so an UpdateVariable inside a test nests
    // within this one and restores "unset", not the caller's value.
    UpdateVariable noUpdate_{nullptr};
};

TEST_F(SnapshotTest, AMissingGoldenFailsLeavesTheRenderedImageAndNeverCreatesTheGolden) {
    SnapshotOptions options = optionsIn(dir_);
    SnapshotResult result = matchGolden(*redWithOnePixelOff(0), "fresh", options);
    EXPECT_FALSE(result);
    EXPECT_FALSE(fs::exists(fs::path(options.goldenDir) / "fresh.png"));
    EXPECT_TRUE(fs::exists(result.actualPath));
    EXPECT_NE(result.message.find("no golden image"), std::string::npos) << result.message;
    EXPECT_NE(result.message.find("QV_UPDATE_GOLDENS=1"), std::string::npos) << result.message;
}

TEST_F(SnapshotTest, UpdatingOnPurposeWritesTheGoldenThatTheNextRunMatches) {
    SnapshotOptions options = optionsIn(dir_);
    {
        UpdateVariable update("1");
        EXPECT_TRUE(matchGolden(*redWithOnePixelOff(0), "accepted", options));
    }
    EXPECT_TRUE(fs::exists(fs::path(options.goldenDir) / "accepted.png"));
    SnapshotResult again = matchGolden(*redWithOnePixelOff(0), "accepted", options);
    EXPECT_TRUE(again) << again.message;
}

TEST_F(SnapshotTest, PixelsWithinTheToleranceMatchAndBeyondItFailWithActualAndDiffImages) {
    SnapshotOptions options = optionsIn(dir_);
    {
        UpdateVariable update("1");
        ASSERT_TRUE(matchGolden(*redWithOnePixelOff(0), "tolerance", options));
    }
    // The limit is inclusive: a difference equal to channelTolerance passes, and one more step
    // fails.
    EXPECT_TRUE(matchGolden(*redWithOnePixelOff(options.channelTolerance), "tolerance", options));

    SnapshotResult result = matchGolden(*redWithOnePixelOff(options.channelTolerance + 1), "tolerance", options);
    ASSERT_FALSE(result);
    EXPECT_NE(result.message.find("1 pixels differ"), std::string::npos) << result.message;
    ASSERT_TRUE(fs::exists(result.actualPath));
    ASSERT_TRUE(fs::exists(result.diffPath));
    ui::ImagePtr diff = ui::Image::imageWithContentsOfFile(result.diffPath);
    ASSERT_TRUE(diff);
    EXPECT_EQ(diff->pixelAt(1, 1), (ui::Rgba{255, 0, 0, 255})) << "the differing pixel is red";
    EXPECT_NE(diff->pixelAt(0, 0), (ui::Rgba{255, 0, 0, 255}));

    // The same single differing pixel now fits the allowance. The name is unchanged too, so this
    // pass concerns the actual image that the failure above left behind.
    options.allowedDifferentPixels = 1;
    EXPECT_TRUE(matchGolden(*redWithOnePixelOff(options.channelTolerance + 1), "tolerance", options));
    EXPECT_FALSE(fs::exists(result.actualPath)) << "a pass clears the leftovers of a failure";
}

TEST_F(SnapshotTest, ADifferentSizeIsAMismatch) {
    SnapshotOptions options = optionsIn(dir_);
    {
        UpdateVariable update("1");
        ASSERT_TRUE(matchGolden(*ui::Image::filled(4, 4, ui::Color::redColor()), "size", options));
    }
    SnapshotResult result = matchGolden(*ui::Image::filled(4, 5, ui::Color::redColor()), "size", options);
    EXPECT_FALSE(result);
    EXPECT_NE(result.message.find("size 4x5 instead of 4x4"), std::string::npos) << result.message;
}

TEST_F(SnapshotTest, NamesThatCouldLeaveTheGoldenFolderAreRefused) {
    SnapshotOptions options = optionsIn(dir_);
    // With updating on, a missing golden cannot explain the failures. From the golden folder,
    // "../escape" would land directly in dir_, where the last check looks.
    UpdateVariable update("1");
    for (const char* name : {"../escape", "a/b", "", ".hidden"}) {
        EXPECT_FALSE(matchGolden(*redWithOnePixelOff(0), name, options)) << name;
    }
    EXPECT_FALSE(fs::exists(dir_.path() / "escape.png"));
}

}  // namespace
}  // namespace render::testing
