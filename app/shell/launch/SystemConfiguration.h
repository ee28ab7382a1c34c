#pragma once

#include <string>

// The shared holder of the advert rotation times, each a whole number of
// seconds written as decimal text: the home banner's (home_Ad1Time), the
// home strip's (home_Ad2Time; "0" switches it off) and the life-payment
// screen's (life_AdTime). Launch sets the defaults; the configuration reply
// replaces them. Main thread only.
class SystemConfiguration {
public:
    static SystemConfiguration& getInstance();

    const std::string& home_Ad1Time() const { return home_Ad1Time_; }
    void setHome_Ad1Time(std::string value) { home_Ad1Time_ = std::move(value); }
    const std::string& home_Ad2Time() const { return home_Ad2Time_; }
    void setHome_Ad2Time(std::string value) { home_Ad2Time_ = std::move(value); }
    const std::string& life_AdTime() const { return life_AdTime_; }
    void setLife_AdTime(std::string value) { life_AdTime_ = std::move(value); }

    // The launch defaults: "3", "3", "0".
    void setDefaults();

private:
    SystemConfiguration() { setDefaults(); }

    std::string home_Ad1Time_;
    std::string home_Ad2Time_;
    std::string life_AdTime_;
};
