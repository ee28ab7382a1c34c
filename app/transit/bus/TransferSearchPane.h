#pragma once

// The bus screen's third page, the transfer search between two places, as
// the bus screen sees it: a pane that refreshes its place fields when the
// screen appears and asks its delegate to open the place search and a plan.
// The transfer planning fills the maker in; until then the page is a plain
// placeholder that names what is missing.

#include <functional>
#include <memory>
#include <string>

#include "platform/base/Value.h"
#include "platform/ui/views/View.h"

// What a transfer pane asks of the screen that hosts it.
class TransferSearchViewDelegate {
public:
    virtual ~TransferSearchViewDelegate() = default;
    // A place field is about to be edited; `fromBool` is true for the start.
    virtual void TransferSearchView(const std::string& from, const std::string& to, bool fromBool) = 0;
    // A plan row was chosen.
    virtual void pushDetailTransferView(const base::Dictionary& plan) = 0;
    // The transfer route map (the map with the centre pin).
    virtual void pushLocationViewContro() = 0;
};

class TransferSearchPane : public ui::View {
public:
    using Maker = std::function<std::shared_ptr<TransferSearchPane>(const ui::Rect& frame,
                                                                    std::weak_ptr<TransferSearchViewDelegate>)>;
    static constexpr const char* kPlaceholderText = "公交换乘 not built yet";

    // The pane for a frame: the registered maker's, else the placeholder.
    static std::shared_ptr<TransferSearchPane> make(const ui::Rect& frame,
                                                    std::weak_ptr<TransferSearchViewDelegate> delegate);
    static void setMaker(Maker maker);

    std::string className() const override { return "TransferSearchPane"; }
    // Refreshes the two place fields from the shared search record.
    virtual void setAddressContent() {}

protected:
    explicit TransferSearchPane(const ui::Rect& frame) : ui::View(frame) {}
    void didCreate() override;
};
