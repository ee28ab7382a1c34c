#pragma once

// The ticket-outlet chooser, "火车票代售点", which the railway query's right
// bar button opens: three rows show the chosen province, city and district
// from the bundle's area list; a tap on a row makes the picker at the
// bottom offer that list, and a pick there changes the choice (a province
// pick sets all three rows and the picker keeps offering provinces).
// "点击查询" pushes the outlets of the chosen district. Main thread.

#include <memory>
#include <string>
#include <vector>

#include "app/kit/frame/BaseOfDravinViewController.h"
#include "app/tickets/train/TrainAreaList.h"
#include "platform/ui/controls/PickerView.h"
#include "platform/ui/table/TableView.h"
#include "platform/ui/views/Button.h"

class QVTrainOnSaleViewController : public BaseOfDravinViewController,
                                    public ui::TableViewDataSource,
                                    public ui::TableViewDelegate,
                                    public ui::PickerViewDataSource,
                                    public ui::PickerViewDelegate {
public:
    static constexpr const char* kTitle = "火车票代售点";
    static constexpr double kRowHeight = 45;
    static constexpr double kPickerHeight = 240;
    // The picker's top lies this far above the bottom of the screen.
    static constexpr double kPickerRise = 220;
    // The start state: the eighth province, its first city, that city's
    // third district (the first entries when the list is shorter).
    static constexpr long kStartProvinceRow = 7;
    static constexpr long kStartDistrictRow = 2;

    // Which list the picker offers.
    enum class SelectRow : long { Provinces = 0, Cities = 1, Districts = 2 };

    static std::shared_ptr<QVTrainOnSaleViewController> create();
    std::string className() const override { return "QVTrainOnSaleViewController"; }

    void viewDidLoad() override;
    // "点击查询".
    void searchTrain();

    // ui::TableViewDataSource / ui::TableViewDelegate
    long numberOfRowsInSection(ui::TableView&, long) override { return static_cast<long>(dataArry_.size()); }
    ui::TableViewCellPtr cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return kRowHeight; }
    void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;

    // ui::PickerViewDataSource / ui::PickerViewDelegate
    long numberOfComponentsInPickerView(ui::PickerView&) override { return 1; }
    long numberOfRowsInComponent(ui::PickerView&, long component) override;
    std::optional<double> widthForComponent(ui::PickerView&, long) override { return 80; }
    std::optional<std::string> titleForRow(ui::PickerView&, long row, long component) override;
    std::shared_ptr<ui::View> viewForRow(ui::PickerView& picker, long row, long component,
                                         std::shared_ptr<ui::View> reusing) override;
    void didSelectRow(ui::PickerView&, long row, long component) override;

    // The rows' texts as they read.
    std::vector<std::string> rowTexts() const;

    // The area list read when the screen loaded, the dictionary as the
    // bundle's file holds it.
    const base::Dictionary& areaDic() const { return areaDic_.areaDic(); }
    const std::vector<std::string>& province() const { return province_; }
    const std::vector<std::string>& city() const { return city_; }
    const std::vector<std::string>& district() const { return district_; }
    const std::string& selectedProvince() const { return selectedProvince_; }
    const std::string& selectedCity() const { return selectedCity_; }
    const std::string& selectedDistrint() const { return selectedDistrint_; }
    SelectRow selectRow() const { return selectRow_; }
    const std::vector<std::string>& dataArry() const { return dataArry_; }
    const std::shared_ptr<ui::TableView>& trainOnSaleT() const { return trainOnSaleT_; }
    const std::shared_ptr<ui::PickerView>& picker() const { return picker_; }
    const std::shared_ptr<ui::Button>& searchButton() const { return searchButton_; }

protected:
    QVTrainOnSaleViewController() = default;

private:
    void createViews();
    void setStartState();
    void pickProvince(long row);
    void pickCity(long row);
    void takeCity(const tickets::TrainCity& city);
    const std::vector<std::string>& offered() const;

    tickets::TrainAreaList areaDic_;
    std::vector<std::string> province_, city_, district_;
    std::string selectedProvince_, selectedCity_, selectedDistrint_;
    SelectRow selectRow_ = SelectRow::Provinces;
    // One fixed entry per table row: province, city, district.
    const std::vector<std::string> dataArry_{"省", "市", "区"};
    std::shared_ptr<ui::TableView> trainOnSaleT_;
    std::shared_ptr<ui::PickerView> picker_;
    std::shared_ptr<ui::Button> searchButton_;
};
