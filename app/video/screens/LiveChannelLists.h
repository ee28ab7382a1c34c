#pragma once

#include <memory>
#include <string>

#include "app/video/models/PZLiveModel.h"
#include "platform/base/Value.h"
#include "platform/ui/table/TableView.h"
#include "platform/ui/views/View.h"

class ProgressPanel;

class Live_VideoListViewDelegate {
public:
    virtual ~Live_VideoListViewDelegate() = default;
    // type: "0" television, "1" radio.
    virtual void pushVideoDetailViewWithModel(const std::shared_ptr<PZLiveChannelModel>& model,
                                              const std::string& title, const std::string& type) = 0;
};

class Live_AudioListViewDelegate {
public:
    virtual ~Live_AudioListViewDelegate() = default;
    virtual void pushAudioListDetailView(const std::shared_ptr<PZLiveChannelModel>& model,
                                         const std::string& titleStr) = 0;
};

// What the two live channel lists share: a table of the channels the new
// application host's "/Json" answers for "livePay" (of one type), loaded
// once as the list is made; 70-point rows. A failed load leaves the list
// empty and shows nothing; a reply that comes after the list has gone is
// dropped.
class LiveChannelListView : public ui::View, public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    static constexpr double kRowHeight = 70;

    void reloadLiveListDataSource();
    const base::Array& listArray() const { return listArray_; }
    const std::shared_ptr<ui::TableView>& listTableView() const { return listTableView_; }

    long numberOfRowsInSection(ui::TableView&, long section) override;
    ui::TableViewCellPtr cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return kRowHeight; }

protected:
    using ui::View::View;
    // Builds the table, then starts the first load.
    void didCreate() override;

    // The reply's "type": "1" television, "2" radio.
    virtual std::string listType() const = 0;
    virtual bool isRadio() const = 0;
    virtual void loadWillStart() {}
    virtual void loadDidEnd() {}
    // The chosen channel's record.
    std::shared_ptr<PZLiveChannelModel> channelAt(const ui::IndexPath& ip) const;

private:
    void loaded(const base::Value* reply);

    base::Array listArray_;
    std::shared_ptr<ui::TableView> listTableView_;
};

// Live television: shows its loading panel while the list loads.
class Live_VideoListView : public LiveChannelListView {
public:
    // The list with its table; its loading panel shows and the load starts at once.
    static std::shared_ptr<Live_VideoListView> initWithFrame(const ui::Rect& frame);
    std::string className() const override { return "Live_VideoListView"; }
    ~Live_VideoListView() override;

    std::shared_ptr<Live_VideoListViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<Live_VideoListViewDelegate> delegate) { delegate_ = std::move(delegate); }
    const std::shared_ptr<ProgressPanel>& publicProgress() const { return publicProgress_; }

    void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;

protected:
    using LiveChannelListView::LiveChannelListView;
    std::string listType() const override { return "1"; }
    bool isRadio() const override { return false; }
    void loadWillStart() override;
    void loadDidEnd() override;

private:
    std::weak_ptr<Live_VideoListViewDelegate> delegate_;
    std::shared_ptr<ProgressPanel> publicProgress_;
};

// Live radio: its records are of type 1.
class Live_AudioListView : public LiveChannelListView {
public:
    // The list with its table; the load starts at once.
    static std::shared_ptr<Live_AudioListView> initWithFrame(const ui::Rect& frame);
    std::string className() const override { return "Live_AudioListView"; }

    std::shared_ptr<Live_AudioListViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<Live_AudioListViewDelegate> delegate) { delegate_ = std::move(delegate); }

    void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;

protected:
    using LiveChannelListView::LiveChannelListView;
    std::string listType() const override { return "2"; }
    bool isRadio() const override { return true; }

private:
    std::weak_ptr<Live_AudioListViewDelegate> delegate_;
};
