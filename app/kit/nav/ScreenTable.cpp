/*
 * Keeps two lists for the whole process, keyed by class name: functions that make a screen, and
 * functions that load further values into a screen already made. Registering replaces an entry of
 * the same name or appends one, and lookups walk the list. A model handed along with a screen is
 * not kept in either list but attached to the screen's view.
 */
#include "app/kit/nav/ScreenTable.h"

#include <utility>

#include "app/kit/nav/NotBuiltYetViewController.h"
#include "app/kit/nav/ScreenTableLoaders.h"
#include "platform/base/Object.h"
#include "platform/ui/controllers/ViewController.h"
#include "platform/ui/views/View.h"

namespace {

// Where a screen's view keeps the model its maker handed along.
constexpr const char* kHandedModelKey = "ScreenTable.model";

struct Entry {
    std::string className;
    ScreenTable::Maker maker;
};

// Few entries, looked up by name now and then: a vector keeps them in the
// order they were added.
std::vector<Entry>& entries() {
    // Made on first use and never deleted, so it can be reached during static initialisation and
    // at exit, whatever the order of the other statics.
    static auto* table = new std::vector<Entry>();
    return *table;
}

struct LoaderEntry {
    std::string className;
    ScreenTableLoaders::Loader loader;
};

std::vector<LoaderEntry>& loaders() {
    static auto* table = new std::vector<LoaderEntry>();
    return *table;
}

LoaderEntry* findLoader(std::string_view className) {
    for (auto& entry : loaders()) {
        if (entry.className == className) return &entry;
    }
    return nullptr;
}

// The pointer leads into the vector and holds only until the next registration, which may move the
// entries.
Entry* find(std::string_view className) {
    for (auto& entry : entries()) {
        if (entry.className == className) return &entry;
    }
    return nullptr;
}

}  // namespace

void ScreenTable::registerMaker(std::string className, Maker maker) {
    if (Entry* entry = find(className)) {
        // Replaced in place: after registering A, B and A again, classNames still gives A, B.
        entry->maker = std::move(maker);
        return;
    }
    entries().push_back({std::move(className), std::move(maker)});
}

bool ScreenTable::hasMaker(std::string_view className) { return find(className) != nullptr; }

std::vector<std::string> ScreenTable::classNames() {
    std::vector<std::string> names;
    for (const auto& entry : entries()) names.push_back(entry.className);
    return names;
}

std::shared_ptr<ui::ViewController> ScreenTable::makeScreen(std::string_view className, const Properties& properties) {
    // An empty maker counts for hasMaker but is not called here, since calling an empty
    // std::function throws; the placeholder is made instead.
    if (Entry* entry = find(className); entry && entry->maker) {
        if (auto screen = entry->maker(properties)) return screen;
    }
    return NotBuiltYetViewController::create(std::string(className), {}, properties);
}

void ScreenTable::handModelAlong(ui::ViewController& screen, std::shared_ptr<base::Object> model) {
    screen.view()->setAttachedValue(kHandedModelKey, std::move(model));
}

std::shared_ptr<base::Object> ScreenTable::modelHandedAlong(ui::ViewController& screen) {
    // Asked for by the exact type it was stored as; a null pointer means that no model was found.
    const auto* model = screen.view()->attached<std::shared_ptr<base::Object>>(kHandedModelKey);
    return model ? *model : nullptr;
}

void ScreenTable::resetForTesting() {
    entries().clear();
    loaders().clear();
}

void ScreenTableLoaders::registerLoader(std::string className, Loader loader) {
    if (LoaderEntry* entry = findLoader(className)) {
        entry->loader = std::move(loader);
        return;
    }
    loaders().push_back({std::move(className), std::move(loader)});
}

bool ScreenTableLoaders::loadScreen(ui::ViewController& screen, std::string_view className,
                                    const ScreenTable::Properties& properties) {
    LoaderEntry* entry = findLoader(className);
    // The order matters: a missing entry and an empty loader both stop the expression before the
    // call.
    return entry && entry->loader && entry->loader(screen, properties);
}
