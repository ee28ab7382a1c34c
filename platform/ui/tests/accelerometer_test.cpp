// The shared accelerometer: its interval, the weakly held delegate, and
// samples from the driver reaching the delegate on the main loop.

#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

#include "platform/runloop/Thread.h"
#include "platform/testing/MainLoop.h"
#include "platform/ui/motion/Accelerometer.h"

namespace {

// Stores each sample and the thread check side by side, so entry i of both vectors describes the
// same delivery.
class RecordingAccelerometerDelegate : public ui::AccelerometerDelegate {
public:
    void accelerometerDidAccelerate(ui::Accelerometer&, const ui::Acceleration& acceleration) override {
        samples.push_back(acceleration);
        onMainThread.push_back(rt::Thread::isMainThread());
    }
    std::vector<ui::Acceleration> samples;
    std::vector<bool> onMainThread;
};

class AccelerometerTest : public ::testing::Test {
protected:
    // The accelerometer outlives each test, so without this reset an interval or delegate set here
    // would leak into the next one.
    ~AccelerometerTest() override { ui::Accelerometer::sharedAccelerometer().resetForTesting(); }

    testkit::MainLoop loop;
    ui::Accelerometer& accelerometer = ui::Accelerometer::sharedAccelerometer();
};

TEST_F(AccelerometerTest, OneSharedInstanceKeepsItsIntervalAndReadsNegativeIntervalsAsZero) {
    EXPECT_EQ(&accelerometer, &ui::Accelerometer::sharedAccelerometer());
    EXPECT_DOUBLE_EQ(accelerometer.updateInterval(), ui::Accelerometer::kDefaultUpdateInterval);
    accelerometer.setUpdateInterval(0.05);
    EXPECT_DOUBLE_EQ(ui::Accelerometer::sharedAccelerometer().updateInterval(), 0.05);
    accelerometer.setUpdateInterval(-1);
    EXPECT_DOUBLE_EQ(accelerometer.updateInterval(), 0);
}

TEST_F(AccelerometerTest, SamplesReachTheDelegateOnTheMainLoopInTheOrderSent) {
    auto delegate = std::make_shared<RecordingAccelerometerDelegate>();
    accelerometer.setDelegate(delegate);
    ui::AccelerometerDriver::sendSample(0.1, 0.2, -1.0);
    EXPECT_TRUE(delegate->samples.empty()) << "a sample waits for the main loop";
    // The shake is sent from a second thread to show that delivery still happens on the main one.
    // Joining before the loop runs puts its sample behind the first, which makes the order checked
    // below certain.
    std::thread worker([] { ui::AccelerometerDriver::shake(); });
    worker.join();
    ASSERT_TRUE(loop.runUntil([&] { return delegate->samples.size() == 2; }));
    EXPECT_DOUBLE_EQ(delegate->samples[0].x, 0.1);
    EXPECT_DOUBLE_EQ(delegate->samples[0].y, 0.2);
    EXPECT_DOUBLE_EQ(delegate->samples[0].z, -1.0);
    EXPECT_DOUBLE_EQ(delegate->samples[1].x, 2.0);
    // Exact equality holds because the sample is stamped from the same clock the loop reports.
    EXPECT_DOUBLE_EQ(delegate->samples[1].timestamp, loop.now().timeIntervalSinceReferenceDate());
    EXPECT_EQ(delegate->onMainThread, (std::vector<bool>{true, true}));
}

TEST_F(AccelerometerTest, AGoneOrClearedDelegateHearsNothingAndNothingBreaks) {
    auto delegate = std::make_shared<RecordingAccelerometerDelegate>();
    accelerometer.setDelegate(delegate);
    ui::AccelerometerDriver::shake();
    // Cleared after the send but before the loop runs, so the waiting sample finds no delegate.
    accelerometer.setDelegate({});
    ASSERT_TRUE(loop.settle());
    EXPECT_TRUE(delegate->samples.empty()) << "the delegate at delivery time decides";

    accelerometer.setDelegate(delegate);
    ui::AccelerometerDriver::shake();
    // Drops the last strong reference while a sample still waits. The accelerometer must not keep
    // the delegate alive, so delegate() is empty at once.
    delegate.reset();
    EXPECT_FALSE(accelerometer.delegate());
    // No recorder is left to inspect; the check is that the loop drains the orphaned sample and
    // settles.
    ASSERT_TRUE(loop.settle());
}

}  // namespace
