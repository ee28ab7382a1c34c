#include "platform/ui/motion/Accelerometer.h"

#include "platform/runloop/Clock.h"
#include "platform/runloop/RunLoop.h"

namespace ui {

Accelerometer& Accelerometer::sharedAccelerometer() {
    static Accelerometer shared;
    return shared;
}

void Accelerometer::resetForTesting() {
    updateInterval_ = kDefaultUpdateInterval;
    delegate_.reset();
}

void Accelerometer::deliver(const Acceleration& acceleration) {
    // The delegate may clear itself or go while it is told; the strong
    // reference keeps it alive for the call.
    if (auto delegate = delegate_.lock()) delegate->accelerometerDidAccelerate(*this, acceleration);
}

void AccelerometerDriver::sendSample(double x, double y, double z) {
    rt::postToMainLoop([x, y, z] {
        Acceleration sample{x, y, z, rt::now().timeIntervalSinceReferenceDate()};
        Accelerometer::sharedAccelerometer().deliver(sample);
    });
}

}  // namespace ui
