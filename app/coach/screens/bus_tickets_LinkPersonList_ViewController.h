#pragma once

// What the passenger picker and the passenger manager share: the user's
// passenger book as a list of 120-point rows, loaded afresh each time the
// screen appears (an empty list when the load fails, no message), and
// adding a passenger through the editor laid over the key window. A new
// passenger goes to the centre on a worker; its id comes back on the main
// thread and the passenger is listed first, or the centre's last message is
// shown. Replies that arrive after the screen has gone are dropped.
// Main thread; the requests run on the global queue.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/coach/base/bus_tickets_BaseViewController.h"
#include "app/coach/core/bus_tickets_link_person.h"
#include "app/coach/screens/CoachSignIn.h"
#include "app/coach/screens/bus_tickets_LinkPersonDetail_ViewController.h"
#include "platform/ui/table/TableView.h"

namespace ui {
class ImageView;
}

class bus_tickets_LinkPersonList_ViewController : public bus_tickets_BaseViewController,
                                                  public bus_tickets_LinkPersonDetail_ViewControllerDelegate,
                                                  public ui::TableViewDataSource,
                                                  public ui::TableViewDelegate {
public:
    static constexpr double kRowHeight = 120;

    std::optional<std::string> titleImageViewName() override { return "bus_tickets_linkpersonmgr_title.png"; }
    std::optional<std::string> backImageName() override { return "bus_tickets_navbar_leftarrow_blue.png"; }
    bool showTabBar() override { return false; }

    void viewDidAppear(bool animated) override;

    void loadLinkPersons();
    void onBtnAddClicked();

    // ---- the editor ----
    void bus_tickets_LinkPersonDetail_ViewController_createdLinkPerson(bus_tickets_LinkPersonDetail_ViewController& editor,
                                                                       const bus_tickets_link_person& person) override;
    void bus_tickets_LinkPersonDetail_ViewControllerCancelled(bus_tickets_LinkPersonDetail_ViewController& editor) override;

    // ---- the list ----
    long numberOfRowsInSection(ui::TableView&, long section) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return kRowHeight; }

    const std::vector<bus_tickets_link_person>& linkPersons() const { return linkPersons_; }
    const std::shared_ptr<ui::TableView>& tblLinkPersons() const { return tblLinkPersons_; }
    // The editor while it lies over the window.
    const std::shared_ptr<bus_tickets_LinkPersonDetail_ViewController>& editor() const { return editor_; }
    const std::shared_ptr<ui::ImageView>& spinnerView() const { return spinnerView_; }
    const std::shared_ptr<ui::ImageView>& spinnerShadow() const { return spinnerShadow_; }

protected:
    bus_tickets_LinkPersonList_ViewController() = default;

    // The list's table, named and wired to this screen.
    void buildTable(const ui::Rect& frame);
    // Lays the editor over the key window with the frame, in front.
    void showEditor(std::shared_ptr<bus_tickets_LinkPersonDetail_ViewController> editor, const ui::Rect& frame);
    // Takes the editor's view off the window.
    void closeEditor();
    // The passenger of the row that holds the view (a button of a row).
    std::optional<std::size_t> rowOfInnerView(const std::shared_ptr<ui::View>& view) const;
    // Runs the request on a worker and the answer on the main thread while
    // the screen lives.
    template <class Result>
    void onWorker(std::function<Result()> request,
                  std::function<void(bus_tickets_LinkPersonList_ViewController&, Result)> answer);
    // The centre's last message, in the module's alert.
    static void showLastMessage();

    std::vector<bus_tickets_link_person> linkPersons_;
    std::shared_ptr<ui::TableView> tblLinkPersons_;
    std::shared_ptr<ui::ImageView> spinnerView_;
    std::shared_ptr<ui::ImageView> spinnerShadow_;

private:
    std::shared_ptr<bus_tickets_LinkPersonDetail_ViewController> editor_;
};

template <class Result>
void bus_tickets_LinkPersonList_ViewController::onWorker(
    std::function<Result()> request, std::function<void(bus_tickets_LinkPersonList_ViewController&, Result)> answer) {
    coach::onWorker<bus_tickets_LinkPersonList_ViewController, Result>(*this, std::move(request), std::move(answer));
}
