#pragma once

#include <memory>

namespace ui {

class Accelerometer;

// One reading of the device's acceleration along its three axes, in units
// of gravity (g); a device lying still face up reads (0, 0, -1).
struct Acceleration {
    double x = 0;
    double y = 0;
    double z = 0;
    // Seconds of the main clock when the sample was taken.
    double timestamp = 0;
};

// Receives the accelerometer's samples on the main run loop.
class AccelerometerDelegate {
public:
    virtual ~AccelerometerDelegate() = default;
    virtual void accelerometerDidAccelerate(Accelerometer& accelerometer, const Acceleration& acceleration) = 0;
};

// The device's accelerometer (UIAccelerometer): one shared instance, a
// sampling interval, and a weakly held delegate that hears each sample on
// the main run loop. Nothing samples a real sensor here: samples come from
// AccelerometerDriver. A sample is handed to the delegate that is set when
// it is delivered on the main loop; with none it is dropped.
class Accelerometer {
public:
    // The interval the platform uses until one is set: 0.1 s.
    static constexpr double kDefaultUpdateInterval = 0.1;

    static Accelerometer& sharedAccelerometer();

    double updateInterval() const { return updateInterval_; }
    // Negative intervals read as 0 (as often as the sensor can).
    void setUpdateInterval(double seconds) { updateInterval_ = seconds < 0 ? 0 : seconds; }

    std::shared_ptr<AccelerometerDelegate> delegate() const { return delegate_.lock(); }
    // Nothing (an empty pointer) stops the delivery.
    void setDelegate(std::weak_ptr<AccelerometerDelegate> delegate) { delegate_ = std::move(delegate); }

    // Tests: no delegate and the default interval again.
    void resetForTesting();

private:
    friend class AccelerometerDriver;
    Accelerometer() = default;
    void deliver(const Acceleration& acceleration);

    double updateInterval_ = kDefaultUpdateInterval;
    std::weak_ptr<AccelerometerDelegate> delegate_;
};

// For tests and the desktop window: feeds samples to the shared
// accelerometer. Callable from any thread; the sample reaches the delegate
// on the main run loop's next turn (stamped with the main clock then).
class AccelerometerDriver {
public:
    static void sendSample(double x, double y, double z);
    // A sample of 2 g along x, well over what a still device reads.
    static void shake() { sendSample(2.0, 0.0, -1.0); }
};

}  // namespace ui
