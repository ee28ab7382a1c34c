// The asset exporter: compatible presets, the copy to MPEG-4, scripted and
// real failures, and a completion that arrives off the main thread.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <future>
#include <thread>

#include "platform/foundation/FileManager.h"
#include "platform/foundation/testing/TempAppRoot.h"
#include "platform/media/AssetExportSession.h"
#include "platform/media/MediaLog.h"

namespace {

using media::AssetExportSession;
using media::AssetExportStatus;

// The preset list, the scripted failure and the media log are reached through static calls, so
// what one test sets could be seen by the next. The fixture clears them on both sides of each
// test. The clearing before a test also matters to the checks on the log, which compare all of its
// export lines and not just the last ones.
class AssetExportTest : public ::testing::Test {
protected:
    AssetExportTest() { reset(); }
    ~AssetExportTest() override { reset(); }
    static void reset() {
        AssetExportSession::resetForTesting();
        media::MediaLog::shared().clear();
    }

    // The bytes are written as given and need not be a real movie: the tests pass short texts such
    // as "moov-bytes". The path is the same on each call, so a second movie in one test replaces
    // the first. The check is an EXPECT because gtest's ASSERT macros return without a value and
    // cannot stand in a function that returns one.
    std::string writeMovie(const std::string& bytes) {
        const std::string path = root.path() + "/movie.mov";
        EXPECT_TRUE(fnd::writeDataToFile(base::Data(bytes.begin(), bytes.end()), path, fnd::Atomically::Yes));
        return path;
    }

    // Runs the export and waits for its completion; the thread it ran on.
    std::thread::id runExport(AssetExportSession& session) {
        // The completion refers to this local promise, which is sound because get() does not
        // return before the promise is set. The completion has to come exactly once: a second
        // set_value would throw, and with none the test would wait forever. The calling thread is
        // blocked meanwhile, so a completion that needed this thread's run loop would never
        // arrive.
        std::promise<std::thread::id> done;
        session.exportAsynchronously([&done] { done.set_value(std::this_thread::get_id()); });
        return done.get_future().get();
    }

    fnd::testing::TempAppRoot root;
};

// A plain TEST without the fixture, so it resets the exporter itself at both ends. No file is
// written at the address it asks about.
TEST(AssetExportPresetsTest, AMovieOffersAllPresetsUntilATestNarrowsThem) {
    AssetExportSession::resetForTesting();
    auto presets = AssetExportSession::exportPresetsCompatibleWithAsset("file:///a.mov");
    EXPECT_NE(std::find(presets.begin(), presets.end(), media::kAssetExportPresetMediumQuality), presets.end());
    // Narrowing replaces the whole answer, so afterwards the list is compared in full, while the
    // default list is only searched for one preset.
    AssetExportSession::setCompatiblePresets({std::string(media::kAssetExportPresetLowQuality)});
    EXPECT_EQ(AssetExportSession::exportPresetsCompatibleWithAsset("file:///a.mov"),
              std::vector<std::string>{std::string(media::kAssetExportPresetLowQuality)});
    AssetExportSession::resetForTesting();
}

TEST_F(AssetExportTest, AnExportCopiesTheMovieAndCompletesOffTheMainThread) {
    const std::string movie = writeMovie("moov-bytes");
    const std::string output = root.path() + "/out.mp4";
    auto session = AssetExportSession::create("file://" + movie, std::string(media::kAssetExportPresetMediumQuality));
    session->setOutputURL("file://" + output);
    session->setOutputFileType(std::string(media::kFileTypeMPEG4));

    EXPECT_NE(runExport(*session), std::this_thread::get_id());
    EXPECT_EQ(session->status(), AssetExportStatus::Completed);
    EXPECT_FALSE(session->error());
    auto copied = fnd::dataWithContentsOfFile(output);
    ASSERT_TRUE(copied);
    EXPECT_EQ(std::string(copied->begin(), copied->end()), "moov-bytes");
    EXPECT_EQ(
        media::MediaLog::shared().lines("export"),
        (std::vector<std::string>{"export AVAssetExportPresetMediumQuality -> " + output, "completed " + output}));
}

TEST_F(AssetExportTest, FailuresLeaveNoFileAndSaySo) {
    const std::string movie = writeMovie("moov");
    struct Case {
        const char* name;
        std::string source;
        bool scripted;
        bool outputExists;
    };
    const Case cases[] = {
        {"scripted", movie, true, false},
        {"unreadable movie", root.path() + "/missing.mov", false, false},
        {"output already there", movie, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string output = root.path() + "/failed.mp4";
        // The cases share one output name, so whatever the case before left is removed first.
        // Removing a file that is not there is no error.
        std::filesystem::remove(output);
        if (c.outputExists) {
            ASSERT_TRUE(fnd::writeDataToFile(base::Data{1}, output, fnd::Atomically::Yes));
        }
        // The script belongs to the class, not to a session, and is set before the session exists.
        // The two later cases would fail with or without it, so only the export after the loop
        // shows that it was used up.
        if (c.scripted) AssetExportSession::failNextExport();
        auto session = AssetExportSession::create(c.source, std::string(media::kAssetExportPresetMediumQuality));
        session->setOutputURL(output);
        runExport(*session);
        EXPECT_EQ(session->status(), AssetExportStatus::Failed);
        EXPECT_TRUE(session->error());
        // Two cases expect no file at all; in the third the file that was in the way has to be
        // still there after the refusal.
        EXPECT_EQ(std::filesystem::exists(output), c.outputExists);
    }
    // A scripted failure is used up by one export.
    auto next = AssetExportSession::create(movie, std::string(media::kAssetExportPresetMediumQuality));
    // A new name is needed: failed.mp4 still exists from the last case and would make this export
    // fail too.
    next->setOutputURL(root.path() + "/next.mp4");
    runExport(*next);
    EXPECT_EQ(next->status(), AssetExportStatus::Completed);
}

}  // namespace
