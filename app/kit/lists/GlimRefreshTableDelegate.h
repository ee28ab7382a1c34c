#pragma once

#include <cstdint>

#include "platform/base/Date.h"

namespace ui {
class View;
}

// Trigger positions passed to glimRefreshTableDidTriggerRefresh.
namespace glim_trigger {
inline constexpr std::int32_t kHeader = 0;  // a pull-down header fired
inline constexpr std::int32_t kFooter = 1;  // the pull-up footer fired
}  // namespace glim_trigger

// What GlimRefreshTableFooterView and QVGlimRefreshTableHeaderView ask of
// their owner. The default is-loading answer counts as not loading; the
// last-updated date is asked only when respondsToLastUpdated() says so.
class GlimRefreshTableDelegate {
public:
    virtual ~GlimRefreshTableDelegate() = default;
    virtual void glimRefreshTableDidTriggerRefresh(std::int32_t position) {}
    virtual bool glimRefreshTableDataSourceIsLoading(ui::View& view) { return false; }
    virtual base::Date glimRefreshTableDataSourceLastUpdated(ui::View& view) { return base::Date(); }
    virtual bool respondsToLastUpdated() const { return false; }
};
