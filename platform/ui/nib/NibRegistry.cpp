/*
 * Keeps one map from nib names to builder functions and turns a name into finished view trees.
 * Loading picks the registered name first, preferring the pad variant, then runs its builder and
 * walks each returned tree, parents before children, to run the awake hooks.
 */
#include "platform/ui/nib/NibRegistry.h"

#include "platform/ui/app/DeviceProfile.h"

namespace ui {

namespace {

std::map<std::string, NibRegistry::Builder>& builders() {
    static std::map<std::string, NibRegistry::Builder> map;
    return map;
}

void awake(View& view) {
    if (auto* a = dynamic_cast<NibAwakable*>(&view)) a->awakeFromNib();
    // Read after the view's own hook, so subviews added there are awakened too.
    auto children = view.subviews();
    for (auto& child : children) awake(*child);
}

}  // namespace

void NibRegistry::add(const std::string& name, Builder builder) { builders()[name] = std::move(builder); }
bool NibRegistry::contains(const std::string& name) { return builders().count(name) > 0; }
void NibRegistry::remove(const std::string& name) { builders().erase(name); }
void NibRegistry::clear() { builders().clear(); }

std::string NibRegistry::resolve(const std::string& name) {
    if (DeviceProfile::current().idiom == UserInterfaceIdiom::Pad && contains(name + "_ipad")) {
        return name + "_ipad";
    }
    return contains(name) ? name : std::string();
}

std::string NibRegistry::firstRegistered(const std::vector<std::string>& candidates) {
    // Candidate order outranks the pad variant: given "XNext" then "X", a registered "XNext" wins
    // on a pad even if "X_ipad" exists.
    for (auto& c : candidates) {
        std::string r = resolve(c);
        if (!r.empty()) return r;
    }
    return {};
}

std::vector<std::shared_ptr<View>> NibRegistry::loadNibNamed(const std::string& name, Responder* owner) {
    std::string resolved = resolve(name);
    if (resolved.empty()) return {};
    Builder builder = builders()[resolved];  // a copy: builders may register others
    auto objects = builder(owner);
    for (auto& view : objects) {
        if (view) awake(*view);
    }
    return objects;
}

}  // namespace ui
