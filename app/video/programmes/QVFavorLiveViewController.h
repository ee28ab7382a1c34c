#pragma once

#include <memory>
#include <string>

#include "app/kit/banners/QVTabBarView.h"
#include "app/video/programmes/ProgramFavoListNode.h"
#include "platform/ui/controllers/ViewController.h"
#include "platform/ui/table/TableView.h"
#include "app/video/programmes/QVLiveColumnCell.h"

namespace ui {
class ImageView;
class Label;
}  // namespace ui

// A followed column's row: picture, name and the followed icon.
class QVLiveFavorTableViewCell : public QVLiveColumnCell {
public:
    static constexpr const char* kReuseIdentifier = "favorLiveCell";
    static std::shared_ptr<QVLiveFavorTableViewCell> create();
    std::string className() const override { return "QVLiveFavorTableViewCell"; }

    void setDataWithURL(const std::optional<std::string>& url, const std::optional<std::string>& title) {
        showColumn(url, title);
    }

protected:
    QVLiveFavorTableViewCell();
    void didCreate() override;
};

// The followed tab: the columns of the followed-column file in the order
// they were followed, read again on every appearance and tab change; the
// empty-list picture when there are none. A row opens its column's detail.
class QVFavorLiveViewController : public ui::ViewController,
                                  public ui::TableViewDataSource,
                                  public ui::TableViewDelegate,
                                  public QVTabBarViewDelegate {
public:
    static constexpr double kRowHeight = 70;
    static constexpr const char* kEmptyImage = "Public_NoCollectObj_Image.png";

    static std::shared_ptr<QVFavorLiveViewController> create();
    std::string className() const override { return "QVFavorLiveViewController"; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void tabBarSelectedIndexChanged(long index) override;
    void refreshView();

    long numberOfRowsInSection(ui::TableView&, long section) override;
    ui::TableViewCellPtr cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return kRowHeight; }
    void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;

    // The followed-column file (set when the view loads), which
    // ProgramFavoriteFile reads.
    const std::string& filePath() const { return filePath_; }
    const ProgramFavoriteFile::Nodes& favorList() const { return favorList_; }
    const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }
    const std::shared_ptr<ui::ImageView>& noFavorImgView() const { return noFavorImgView_; }

protected:
    QVFavorLiveViewController() = default;

private:
    std::string filePath_;
    ProgramFavoriteFile::Nodes favorList_;
    std::shared_ptr<ui::TableView> tableView_;
    std::shared_ptr<ui::ImageView> noFavorImgView_;
};
