#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/kit/frame/BaseOfDravinViewController.h"
#include "app/network/QVHTTPRequestEngine.h"
#include "app/utilities/PublicCauseModels.h"
#include "platform/ui/table/TableView.h"

// The utility company lists under the title "公共事业": one section per
// company in reply order, headed by its name, with a fixed set of caption
// and value rows. The list is asked for once, when the view loads; a failed
// request leaves the table empty. The subclasses (water, electricity, gas)
// say which request, which record and which rows.
class QVCompanyListViewController : public BaseOfDravinViewController,
                                    public ui::TableViewDataSource,
                                    public ui::TableViewDelegate {
public:
    static constexpr const char* kTitle = "公共事业";

    // One company's section: its name and its (caption, value) rows.
    struct Section {
        std::string company;
        std::vector<std::pair<std::string, std::string>> rows;
    };

    // The list a utility notice of that type opens: "1" water, "3"
    // electricity, anything else gas.
    static std::shared_ptr<QVCompanyListViewController> createForNoticeType(const std::string& noticeType);

    void viewDidLoad() override;

    // ui::TableViewDataSource / ui::TableViewDelegate
    long numberOfSectionsInTableView(ui::TableView&) override { return static_cast<long>(sections_.size()); }
    long numberOfRowsInSection(ui::TableView&, long section) override;
    ui::TableViewCellPtr cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath& ip) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return 44; }
    std::optional<double> heightForHeaderInSection(ui::TableView&, long) override { return 50; }
    std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView&, long section) override;
    std::optional<double> heightForFooterInSection(ui::TableView&, long) override { return 0; }
    void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;

    const std::vector<Section>& sections() const { return sections_; }
    const std::shared_ptr<ui::TableView>& causeDetailT() const { return causeDetailT_; }

protected:
    QVCompanyListViewController() = default;

    // Starts the screen's own list request (getWaterList, getWireList or
    // getGasList).
    virtual void loadList() = 0;
    // The step the three list requests share: the engine's request with the
    // reply handed to the table, a failure leaving the table empty.
    using EngineRequest = void (QVHTTPRequestEngine::*)(QVHTTPRequestEngine::Success, QVHTTPRequestEngine::Failure);
    void sendListRequest(EngineRequest request);
    // Keeps the reply's companies and gives their sections.
    virtual std::vector<Section> sectionsFromReply(const base::Value* reply) = 0;
    // Lets go of the companies kept so far (the view loads with an empty list).
    virtual void clearDataArry() = 0;
    // How much shorter than the screen the table is.
    virtual double tableHeightAllowance() const { return 64; }
    // Where the company name starts in a section header.
    virtual double companyNameLeft() const { return 10; }

private:
    void initNav();
    void createCauseDetailV();
    void listReplied(const base::Value* reply);

    std::vector<Section> sections_;
    std::shared_ptr<ui::TableView> causeDetailT_;
    // Counts the list requests; only the latest one's reply is listed.
    unsigned listLoad_ = 0;
};

// The water companies: price, contact and address.
class QVCauseDetailViewController : public QVCompanyListViewController {
public:
    static std::shared_ptr<QVCauseDetailViewController> create();
    std::string className() const override { return "QVCauseDetailViewController"; }
    void getWaterList();
    const std::vector<QVWaterModel>& dataArry() const { return dataArry_; }

protected:
    QVCauseDetailViewController() = default;
    void loadList() override { getWaterList(); }
    std::vector<Section> sectionsFromReply(const base::Value* reply) override;
    void clearDataArry() override { dataArry_.clear(); }
    double tableHeightAllowance() const override { return 84; }
    double companyNameLeft() const override { return 15; }

private:
    std::vector<QVWaterModel> dataArry_;
};

// The electricity companies: their price description only.
class QVWireViewController : public QVCompanyListViewController {
public:
    static std::shared_ptr<QVWireViewController> create();
    std::string className() const override { return "QVWireViewController"; }
    void getWireList();
    const std::vector<QVWireModel>& dataArry() const { return dataArry_; }

protected:
    QVWireViewController() = default;
    void loadList() override { getWireList(); }
    std::vector<Section> sectionsFromReply(const base::Value* reply) override;
    void clearDataArry() override { dataArry_.clear(); }

private:
    std::vector<QVWireModel> dataArry_;
};

// The gas companies: price and service line.
class QVGSViewController : public QVCompanyListViewController {
public:
    static std::shared_ptr<QVGSViewController> create();
    std::string className() const override { return "QVGSViewController"; }
    void getGasList();
    const std::vector<QVGasModel>& dataArry() const { return dataArry_; }

protected:
    QVGSViewController() = default;
    void loadList() override { getGasList(); }
    std::vector<Section> sectionsFromReply(const base::Value* reply) override;
    void clearDataArry() override { dataArry_.clear(); }

private:
    std::vector<QVGasModel> dataArry_;
};
