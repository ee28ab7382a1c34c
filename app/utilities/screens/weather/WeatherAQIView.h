#pragma once

#include <memory>

#include "platform/ui/views/View.h"

namespace ui {
class ImageView;
class Label;
}  // namespace ui
class WeatherAirModel;

// The air-quality block of a weather page: the index in its band's colour
// with its level name, a pointer on the 0–500 scale (a marker past its end
// above 500), the six pollutant values as received and the advice text.
class WeatherAQIView : public ui::View {
public:
    static constexpr const char* kNoIndexText = "暂无空指！";

    // initWithFrame: the air-quality panel's layout.
    static std::shared_ptr<WeatherAQIView> initWithFrame(const ui::Rect& frame);
    std::string className() const override { return "WeatherAQIView"; }

    // Fills the block; no record reads as a record without values.
    void loadViewValue(const WeatherAirModel* air);

    const std::shared_ptr<ui::Label>& polluteNum() const { return polluteNum_; }
    const std::shared_ptr<ui::Label>& polluteState() const { return polluteState_; }
    const std::shared_ptr<ui::ImageView>& polluteMark() const { return polluteMark_; }
    const std::shared_ptr<ui::Label>& PM25Value() const { return PM25Value_; }
    const std::shared_ptr<ui::Label>& PM10Value() const { return PM10Value_; }
    const std::shared_ptr<ui::Label>& NO2Value() const { return NO2Value_; }
    const std::shared_ptr<ui::Label>& SO2Value() const { return SO2Value_; }
    const std::shared_ptr<ui::Label>& COValue() const { return COValue_; }
    const std::shared_ptr<ui::Label>& O3Value() const { return O3Value_; }
    const std::shared_ptr<ui::Label>& noteValue() const { return noteValue_; }
    const std::shared_ptr<ui::Label>& emptyLabel() const { return emptyLabel_; }
    const std::shared_ptr<ui::ImageView>& superMark() const { return superMark_; }

protected:
    using ui::View::View;
    void didCreate() override;

private:
    // Three pollutant names and their value labels in a column.
    void addPollutantColumn(double nameX, double valueX, const char* const names[3],
                            std::shared_ptr<ui::Label>* values[3]);

    std::shared_ptr<ui::Label> polluteNum_;
    std::shared_ptr<ui::Label> polluteState_;
    std::shared_ptr<ui::ImageView> polluteMark_;
    std::shared_ptr<ui::Label> PM25Value_, PM10Value_, NO2Value_, SO2Value_, COValue_, O3Value_;
    std::shared_ptr<ui::Label> noteValue_;
    std::shared_ptr<ui::Label> emptyLabel_;
    std::shared_ptr<ui::ImageView> superMark_;
};
