#pragma once

#include <memory>
#include <vector>

#include "platform/ui/scroll/ScrollView.h"
#include "platform/ui/text/AttributedString.h"
#include "platform/ui/text/TextFrame.h"

class QVModuleMedia;
class QVNewsDetailColumnView;

// The scroll view of a parsed news detail: lays its attributed string out
// in one column as tall as the text and finds where each media placeholder
// landed. The text is laid out twice: once in a 10000-point-high rectangle
// to measure it, once at the measured height.
class QVNewsDetailView : public ui::ScrollView {
public:
    static constexpr double kMeasureWidth = 320;
    static constexpr double kMeasureHeight = 10000;
    // Room below the last line.
    static constexpr double kBottomMargin = 20;

    // initWithFrame: white, content size (frame width, 10000).
    static std::shared_ptr<QVNewsDetailView> initWithFrame(const ui::Rect& frame);
    std::string className() const override { return "QVNewsDetailView"; }

    void setAttrString(ui::AttributedString string) { attrString_ = std::move(string); }
    const ui::AttributedString& attrString() const { return attrString_; }
    void setMedias(std::vector<std::shared_ptr<QVModuleMedia>> medias) { medias_ = std::move(medias); }
    const std::vector<std::shared_ptr<QVModuleMedia>>& medias() const { return medias_; }
    const std::shared_ptr<QVNewsDetailColumnView>& columnView() const { return columnView_; }

    void buildFrame();
    // 10020 − the last baseline + its descent (both whole points).
    static double getCTFrameHeight(const ui::TextFrame& frame);
    void attachImagesWithFrame(const ui::TextFrame& frame, QVNewsDetailColumnView& column) const;
    void removeFrame();

protected:
    using ui::ScrollView::ScrollView;
    void didCreate() override;

private:
    ui::AttributedString attrString_;
    std::vector<std::shared_ptr<QVModuleMedia>> medias_;
    std::shared_ptr<QVNewsDetailColumnView> columnView_;
};
