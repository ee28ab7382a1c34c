#pragma once

// The trains of a railway query, titled "铁路票查询": the day under the bar
// and the list of trains below it. Main thread.

#include <memory>
#include <string>

#include "app/kit/frame/BaseOfDravinViewController.h"
#include "app/tickets/train/QVTrainSearchResultV.h"

class QVTrainSearchViewController : public BaseOfDravinViewController {
public:
    static constexpr const char* kTitle = "铁路票查询";

    static std::shared_ptr<QVTrainSearchViewController> create();
    std::string className() const override { return "QVTrainSearchViewController"; }

    // Set before the screen loads: the two texts as typed, the day as shown
    // and as sent.
    std::string startCity, endCity, timeStr, selectStr;

    void viewDidLoad() override;

    const std::shared_ptr<QVTrainSearchResultV>& searchListV() const { return searchListV_; }

protected:
    QVTrainSearchViewController() = default;

private:
    std::shared_ptr<QVTrainSearchResultV> searchListV_;
};
