#pragma once

// The road reports of one street, "<street name>" on a light bar, paged and
// played like every traffic report list, with a favourite button in the
// bar: it starts selected when the street is among the user's favourite
// streets the opener gives, and adds the street to them or takes it out.
// Without a signed-in user the button pushes the sign-in screen.
//
// Main thread only.

#include <memory>
#include <string>

#include "app/traffic/reports/TrafficReportListScreen.h"

class TrafficRoutListViewController : public TrafficReportListScreen {
public:
    static constexpr const char* kEmptyToast = "暂无此街道路况信息!";
    static constexpr const char* kAddedToast = "收藏成功！";
    static constexpr const char* kCancelledToast = "收藏已取消！";

    static std::shared_ptr<TrafficRoutListViewController> create();
    std::string className() const override { return "TrafficRoutListViewController"; }

    void setStreetId(std::string id) { streetId_ = std::move(id); }
    const std::string& streetId() const { return streetId_; }
    void setStreetName(std::string name) { streetName_ = std::move(name); }
    const std::string& streetName() const { return streetName_; }
    // The user's favourite streets, each with an "id".
    void setCollectArray(base::Array streets) { collectArray_ = std::move(streets); }
    const base::Array& collectArray() const { return collectArray_; }

    // Whether the street's id is the "id" of one of the favourite streets.
    bool isFavourite() const;

    // The bar's favourite button.
    void collectionRoutClick(ui::Button& sender);

protected:
    TrafficRoutListViewController() = default;

    PageRequest pageRequest(int page) const override;
    std::string emptyListToast() const override { return kEmptyToast; }
    std::string pageName() const override { return "TrafficRoutListViewController"; }
    void styleTitleBar() override;

private:
    void favouriteReplied(bool wasAdding, const std::optional<base::Value>& reply);

    std::string streetId_;
    std::string streetName_;
    base::Array collectArray_;
};
