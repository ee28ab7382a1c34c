#pragma once

// One subway line: its name as the title, a header with the terminals and
// the first and last trains, and its stations as a chain of numbered dots.
// It shows what the line list's reply carried and makes no request.

#include <memory>
#include <string>

#include "app/transit/bus/TransitDetailLayout.h"
#include "app/transit/subway/QVSubWayModel.h"

class QVSubWayDetailViewController : public transit::StopListScreen {
public:
    static std::shared_ptr<QVSubWayDetailViewController> create();
    std::string className() const override { return "QVSubWayDetailViewController"; }

    // Set by the list before the screen is pushed.
    void setModel(QVSubWayModel model) { model_ = std::move(model); }
    const QVSubWayModel& model() const { return model_; }
    const std::shared_ptr<ui::TableView>& subWayT() const { return subWayT_; }

    void viewDidLoad() override;

    long numberOfRowsInSection(ui::TableView&, long section) override;
    ui::TableViewCellPtr cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;
    // The station list has no section header.
    std::optional<double> heightForHeaderInSection(ui::TableView&, long section) override;
    std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView&, long section) override;
    // A station opens nothing: a tap only deselects it.
    void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;

protected:
    QVSubWayDetailViewController() = default;

private:
    void initNav();
    void createCauseDetailV();
    std::shared_ptr<ui::View> createTableHeader() const;

    QVSubWayModel model_;
    std::shared_ptr<ui::TableView> subWayT_;
};
