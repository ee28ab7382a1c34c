#pragma once

// The trains of a railway query, titled "铁路票查询": the day under the bar
// and the list of trains below it. Main thread.

#include <memory>
#include <string>
#include <utility>

#include "app/kit/frame/BaseOfDravinViewController.h"
#include "app/tickets/train/QVTrainSearchResultV.h"

class QVTrainSearchViewController : public BaseOfDravinViewController {
public:
    static constexpr const char* kTitle = "铁路票查询";

    static std::shared_ptr<QVTrainSearchViewController> create();
    std::string className() const override { return "QVTrainSearchViewController"; }

    // Set before the screen loads: the two texts as typed, the day as shown
    // and as sent.
    const std::string& startCity() const { return startCity_; }
    const std::string& endCity() const { return endCity_; }
    const std::string& timeStr() const { return timeStr_; }
    const std::string& selectStr() const { return selectStr_; }
    void setStartCity(std::string value) { startCity_ = std::move(value); }
    void setEndCity(std::string value) { endCity_ = std::move(value); }
    void setTimeStr(std::string value) { timeStr_ = std::move(value); }
    void setSelectStr(std::string value) { selectStr_ = std::move(value); }

    void viewDidLoad() override;

    const std::shared_ptr<QVTrainSearchResultV>& searchListV() const { return searchListV_; }

protected:
    QVTrainSearchViewController() = default;

private:
    std::shared_ptr<QVTrainSearchResultV> searchListV_;
    std::string startCity_;
    std::string endCity_;
    std::string timeStr_;
    std::string selectStr_;
};
