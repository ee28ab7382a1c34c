#pragma once

// The vote screen "投票": the broadcaster's current polls as paged cards
// (or one poll alone when opened with a vote id). A card's button slides up
// the poll panel over the cards; closing it slides it out and, after a
// counted vote, marks the card as voted. Poll records are fetched on worker
// threads and kept in the vote cache, which is also the panel's source.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/share/votes/VoteidPageScrollView.h"
#include "app/share/votes/VoteidShowResultView.h"
#include "app/share/votes/VoteidShowView.h"
#include "platform/base/Value.h"
#include "platform/ui/controllers/ViewController.h"

namespace rt {
class OperationQueue;
}
namespace sdk {
class ProgressHUD;
}
namespace ui {
class ImageView;
class TapGestureRecognizer;
}

class MoreDataGetSubWayNetWork;
class VotidCache;

class VoteidViewController : public ui::ViewController,
                             public PageScrollViewDelegate,
                             public showViewBtnDelegate,
                             public VoteidShowResultViewDelegate {
public:
    static constexpr long kPanelTag = 100001;
    static constexpr long kPanelAltTag = 100002;
    static constexpr const char* kTitle = "投票";

    static std::shared_ptr<VoteidViewController> create();
    // initWithNibName:bundle: the same screen over the named interface file
    // (as the news list's poll item opens it); the screen builds its own
    // views, so the file adds nothing to them.
    static std::shared_ptr<VoteidViewController> initWithNibName(const std::string& nibName);
    std::string className() const override { return "VoteidViewController"; }
    unsigned supportedInterfaceOrientations() override { return ui::kOrientationMaskPortrait; }

    // Before the view loads: show this poll alone.
    const std::optional<std::string>& voteId() const { return voteId_; }
    void setVoteId(std::optional<std::string> voteId) { voteId_ = std::move(voteId); }

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;

    void beginLoadingFlickrData();
    void reload();
    void popView();
    // Dismisses the screen; unlike the back button it stays in the grid
    // channel.
    void popSuperView();

    void pageScrollViewDidChangeCurrentPage(VoteidPageScrollView& pager, std::int32_t currentPage) override;
    void showVoteidView() override;
    void dismissView(const std::string& state) override;

    const std::shared_ptr<VoteidPageScrollView>& scrollView() const { return scrollView_; }
    const std::vector<std::shared_ptr<VoteidShowView>>& pages() const { return pages_; }
    const std::shared_ptr<VoteidShowResultView>& voteidShowResultView() const { return voteidShowResultView_; }
    const std::shared_ptr<ui::ImageView>& errorImageView() const { return errorImageView_; }
    const base::Dictionary& firstPageDic() const { return firstPageDic_; }
    std::int32_t currTag() const { return currTag_; }
    const std::shared_ptr<VoteidShowView>& subView() const { return subView_; }
    const std::shared_ptr<sdk::ProgressHUD>& progress() const { return progress_; }
    const std::shared_ptr<rt::OperationQueue>& operationQueue() const { return operationQueue_; }
    const std::shared_ptr<MoreDataGetSubWayNetWork>& youhuiMessage() const { return youhuiMessage_; }
    const std::vector<std::string>& list() const { return list_; }
    const std::shared_ptr<VotidCache>& cache() const { return cache_; }

protected:
    explicit VoteidViewController(std::string nibName = {}) : ui::ViewController(std::move(nibName)) {}

private:
    void initNavigationView();
    static void synchronousLoadFlickrData(const std::weak_ptr<VoteidViewController>& weak,
                                          const std::optional<std::string>& voteId,
                                          std::uint64_t generation, MoreDataGetSubWayNetWork& youhuiMessage);
    void getData(const std::string& pollId, std::size_t page);
    void setViewDic(std::optional<base::Value> record, std::size_t page);
    void didFinishLoadingFlickrDataWithResults(const base::Value& record);
    // A card from its interface file (the tall one on a 568-point-high
    // screen): the file's last top-level object, this screen its owner.
    std::shared_ptr<VoteidShowView> loadCard();
    static void registerCardInterfaceFiles();
    void requestError();
    void showView();
    void hiddenView();
    std::shared_ptr<ui::View> rootView();

    // The poll to show alone; none for all polls.
    std::optional<std::string> voteId_;
    double statusOffset_ = 0;
    // The first record received; the vote cache and the request helper of
    // the main thread and of the load queue.
    base::Dictionary firstPageDic_;
    std::shared_ptr<VotidCache> cache_;
    std::shared_ptr<MoreDataGetSubWayNetWork> youhuiMessage_;
    std::shared_ptr<sdk::ProgressHUD> progress_;
    std::shared_ptr<rt::OperationQueue> operationQueue_;
    std::vector<std::shared_ptr<VoteidShowView>> pages_;
    // The card of the current page; none before the pages are built.
    std::shared_ptr<VoteidShowView> subView_;
    std::shared_ptr<VoteidPageScrollView> scrollView_;
    std::shared_ptr<VoteidShowResultView> voteidShowResultView_;
    std::vector<std::string> list_;
    std::int32_t currTag_ = 0;
    // The error picture; it takes touches (and calls reload) once an error
    // has shown it.
    std::shared_ptr<ui::ImageView> errorImageView_;
    std::shared_ptr<ui::TapGestureRecognizer> errorTap_;
    // Bumped when the screen's pages are dropped: late replies for the old
    // pages are ignored.
    std::uint64_t generation_ = 0;
};
