/*
 * Builds an action sheet from a bit mask of networks and turns the tapped button back into a
 * network bit. Showing a menu stores the callbacks, tags the sheet with its mode and records which
 * network each button stands for; the tap then either reports the bit at once or posts the text
 * through the registry. The registry's results arrive by client name and are mapped back to a bit
 * for the stored callbacks.
 */
#include "app/share/social/VekTaSMMenuManager.h"

#include <bit>
#include <iterator>

#include "platform/ui/app/Application.h"
#include "platform/ui/views/Window.h"

namespace {

// The one slot that sharedManager() fills and clearManager() empties; whoever still holds the old
// manager keeps it alive.
std::shared_ptr<VekTaSMMenuManager>& sharedMenuSlot() {
    static std::shared_ptr<VekTaSMMenuManager> manager;
    return manager;
}

constexpr int kNetworkCount = static_cast<int>(std::size(VekTaSMMenuManager::kNetworks));

// The member pointer picks the column, and entry i of the result belongs to the bit 1 << i.
std::vector<std::string> networkColumn(const char* VekTaSMMenuManager::Network::*column) {
    std::vector<std::string> names;
    for (const auto& network : VekTaSMMenuManager::kNetworks) names.emplace_back(network.*column);
    return names;
}

}  // namespace

std::vector<std::string> VekTaSMMenuManager::clientNames() { return networkColumn(&Network::clientName); }

std::vector<std::string> VekTaSMMenuManager::clientChineseNames() { return networkColumn(&Network::chineseName); }

std::vector<std::string> VekTaSMMenuManager::shareMessageMenuItemNames() { return networkColumn(&Network::menuItem); }

std::shared_ptr<VekTaSMMenuManager> VekTaSMMenuManager::sharedManager() {
    auto& manager = sharedMenuSlot();
    if (!manager) manager.reset(new VekTaSMMenuManager());
    return manager;
}

void VekTaSMMenuManager::clearManager() { sharedMenuSlot().reset(); }

// The bit's position in the lists: its base-2 logarithm, whole (the highest
// bit set, for a value of several bits). Nothing past the networks' lists.
std::optional<int> VekTaSMMenuManager::indexOfBit(std::int64_t clientBit) {
    // Zero has no highest bit, and a negative value cast to unsigned would have bit 63 set. Of the
    // rest, 4 has width 3 and gives position 2, 6 gives 2 as well, and 512 gives 9, which is past
    // the list.
    if (clientBit <= 0) return std::nullopt;
    const int position = std::bit_width(static_cast<std::uint64_t>(clientBit)) - 1;
    if (position >= kNetworkCount) return std::nullopt;
    return position;
}

// The way back from a name to its bit: "KaiXinClient" is entry 3 and gives 8. An unknown name
// gives 0, which no network has.
std::int64_t VekTaSMMenuManager::bitOfClient(const std::string& clientName) {
    for (int i = 0; i < kNetworkCount; ++i) {
        if (clientName == kNetworks[i].clientName) return std::int64_t{1} << i;
    }
    return 0;
}

std::string VekTaSMMenuManager::clientNameForEnum(std::int64_t clientBit) {
    const auto index = indexOfBit(clientBit);
    return index ? clientNames()[static_cast<std::size_t>(*index)] : "";
}

std::string VekTaSMMenuManager::clientChineseNameForEnum(std::int64_t clientBit) {
    const auto index = indexOfBit(clientBit);
    return index ? clientChineseNames()[static_cast<std::size_t>(*index)] : "";
}

// Stores one entry per single bit, so a mask of 5 sets the keys 1 and 4. Suffixes of networks
// outside the mask stay as they were.
void VekTaSMMenuManager::setSuffix(const std::string& suffix, std::int64_t clientMask) {
    for (int i = 0; i < kNetworkCount; ++i) {
        const std::int64_t bit = std::int64_t{1} << i;
        if (clientMask & bit) clientSuffixs_[bit] = suffix;
    }
}

std::optional<std::string> VekTaSMMenuManager::suffixForClient(std::int64_t clientBit) const {
    // The key must be exactly one network's bit; a combined mask falls through to the default. An
    // empty suffix set here still wins over the default.
    if (auto it = clientSuffixs_.find(clientBit); it != clientSuffixs_.end()) return it->second;
    return defaultSuffix_;
}

std::string VekTaSMMenuManager::messageNeedSendWithSuffix(std::int64_t clientBit) const {
    const auto suffix = suffixForClient(clientBit);
    return suffix ? messageNeedSend_ + " " + *suffix : messageNeedSend_;
}

void VekTaSMMenuManager::showShareMessageMenu(Callback succeed) {
    shareMessageSucceedBlock_ = std::move(succeed);
    showShareMessage(Mode::Select);
}

void VekTaSMMenuManager::showShareMessageMenuAndSend(const std::string& text, Callback succeed,
                                                     Callback noAuthorized, Callback failed) {
    messageNeedSend_ = text;
    shareMessageSucceedBlock_ = std::move(succeed);
    noAuthorizedBlock_ = std::move(noAuthorized);
    shareMessageFailedBlock_ = std::move(failed);
    showShareMessage(Mode::Send);
}

void VekTaSMMenuManager::showShareMessage(Mode mode) {
    auto sheet = ui::ActionSheet::create(std::nullopt, std::weak_ptr<ui::ActionSheetDelegate>(shared_from_this()),
                                         std::nullopt, std::nullopt);
    // The tag carries the mode to clickedButtonAtIndex().
    sheet->setTag(static_cast<long>(mode));
    shareMessageShowedIndexs_.clear();
    const auto menuItems = shareMessageMenuItemNames();
    for (int i = 0; i < kNetworkCount; ++i) {
        if (!(shareMessageMenuItems_ & (std::int64_t{1} << i))) continue;
        sheet->addButtonWithTitle(menuItems[static_cast<std::size_t>(i)]);
        // Button positions and network indexes differ once the mask has gaps: a mask of 5 gives
        // buttons 0 and 1 for networks 0 and 2.
        shareMessageShowedIndexs_.push_back(i);
    }
    // Cancel is added last so that the buttons before it keep the same positions as the recorded
    // list.
    sheet->setCancelButtonIndex(sheet->addButtonWithTitle(kCancelTitle));
    sheetIndexes_[sheet.get()] = shareMessageShowedIndexs_;
    sheet_ = sheet;
    sheet->showInView(ui::Application::shared().keyWindow());
}

void VekTaSMMenuManager::clickedButtonAtIndex(ui::ActionSheet& sheet, long index) {
    // Taking the entry out first means each sheet is answered once, whichever button it was, and
    // the node keeps the list alive while callbacks run.
    const auto node = sheetIndexes_.extract(&sheet);
    if (node.empty() || index == sheet.cancelButtonIndex()) return;
    const std::vector<int>& indexes = node.mapped();
    if (index < 0 || index >= static_cast<long>(indexes.size())) return;
    // With the list {0, 2}, button 1 means network 2 and so the bit 4.
    const std::int64_t bit = std::int64_t{1} << indexes[static_cast<std::size_t>(index)];
    if (static_cast<Mode>(sheet.tag()) == Mode::Select) {
        call(shareMessageSucceedBlock_, bit);
        return;
    }
    auto registry = VekSMController::sharedController();
    // Set before posting, since the outcome comes back through the two publishMessage methods
    // below.
    registry->setDelegate(std::weak_ptr<VekSMControllerDelegate>(shared_from_this()));
    const std::string clientName = clientNameForEnum(bit);
    if (!registry->isAuthorized(clientName)) {
        call(noAuthorizedBlock_, bit);
        return;
    }
    registry->postMessageUseClient(clientName, messageNeedSendWithSuffix(bit));
}

void VekTaSMMenuManager::publishMessageDidFinishWithClient(const std::string& clientName) {
    call(shareMessageSucceedBlock_, bitOfClient(clientName));
}

void VekTaSMMenuManager::publishMessageDidFailWithClient(const std::string& clientName, const std::string&) {
    call(shareMessageFailedBlock_, bitOfClient(clientName));
}

void VekTaSMMenuManager::call(const Callback& callback, std::int64_t clientBit) {
    if (callback) callback(clientBit);
}
