/*
 * Exports a media file by copying it to the output path on a background queue and then reporting
 * the outcome through a status, an error and a completion. Status and error are shared between the
 * caller and the queue and are guarded by the session's mutex. A separate process-wide script with
 * its own mutex lets tests choose the preset list or force a failure, and it affects every session
 * until it is reset.
 */
#include "platform/media/AssetExportSession.h"

#include <filesystem>
#include <system_error>
#include <utility>

#include "platform/media/MediaLog.h"
#include "platform/runloop/Dispatch.h"

namespace media {
namespace {

constexpr std::string_view kExportFacility = "export";

struct ExportScript {
    std::mutex mutex;
    std::optional<std::vector<std::string>> presets;
    bool failNext = false;
};

ExportScript& exportScript() {
    // Allocated once and never freed, so an export still running on the queue at process exit does
    // not meet a destroyed mutex.
    static ExportScript* s = new ExportScript();
    return *s;
}

std::vector<std::string> allPresets() {
    return {std::string(kAssetExportPresetLowQuality), std::string(kAssetExportPresetMediumQuality),
            std::string(kAssetExportPresetHighestQuality)};
}

std::string plainPath(std::string_view url) {
    constexpr std::string_view kScheme = "file://";
    if (url.substr(0, kScheme.size()) == kScheme) url.remove_prefix(kScheme.size());
    return std::string(url);
}

bool takeScriptedFailure() {
    ExportScript& s = exportScript();
    std::lock_guard lock(s.mutex);
    // Reads and clears the flag in one step under the lock, so of two exports running at once only
    // one takes the failure.
    return std::exchange(s.failNext, false);
}

fnd::Error exportError(std::int64_t code, std::string description) {
    return fnd::Error::withDescription(kAssetExportErrorDomain, code, std::move(description));
}

}  // namespace

std::vector<std::string> AssetExportSession::exportPresetsCompatibleWithAsset(std::string_view) {
    ExportScript& s = exportScript();
    std::lock_guard lock(s.mutex);
    return s.presets.value_or(allPresets());
}

std::shared_ptr<AssetExportSession> AssetExportSession::create(std::string assetPath, std::string presetName) {
    return std::shared_ptr<AssetExportSession>(new AssetExportSession(std::move(assetPath), std::move(presetName)));
}

AssetExportSession::AssetExportSession(std::string assetPath, std::string presetName)
    : assetPath_(plainPath(assetPath)), presetName_(std::move(presetName)) {}

AssetExportStatus AssetExportSession::status() const {
    std::lock_guard lock(mutex_);
    return status_;
}

std::optional<fnd::Error> AssetExportSession::error() const {
    std::lock_guard lock(mutex_);
    return error_;
}

void AssetExportSession::exportAsynchronously(std::function<void()> completion) {
    {
        std::lock_guard lock(mutex_);
        status_ = AssetExportStatus::Exporting;
    }
    MediaLog::shared().record(std::string(kExportFacility), "export", presetName_ + " -> " + plainPath(outputURL_));
    // The block owns a reference to the session, so the caller may drop its own before the export
    // ends. The completion runs in the same block after run(), when status and error are already
    // final, and may be empty.
    rt::DispatchQueue::global()->async([self = shared_from_this(), completion = std::move(completion)] {
        self->run();
        if (completion) completion();
    });
}

void AssetExportSession::run() {
    const std::string output = plainPath(outputURL_);
    std::error_code ec;
    // Tested first, so a scripted failure is used up even by an export that would have failed
    // anyway, and no file is touched.
    if (takeScriptedFailure()) {
        finish(AssetExportStatus::Failed,
               exportError(kAssetExportErrorUnknown, "The operation could not be completed"));
    } else if (output.empty() || std::filesystem::exists(output, ec)) {
        finish(AssetExportStatus::Failed, exportError(kAssetExportErrorUnknown, "Cannot Save"));
    } else if (!std::filesystem::copy_file(assetPath_, output, ec)) {
        finish(AssetExportStatus::Failed, exportError(kAssetExportErrorFileNotReadable, "Cannot Open"));
    } else {
        finish(AssetExportStatus::Completed, std::nullopt);
    }
}

void AssetExportSession::finish(AssetExportStatus status, std::optional<fnd::Error> error) {
    // Built before the error is moved into the member below, after which the parameter no longer
    // holds a usable description.
    const std::string detail = error ? error->localizedDescription() : plainPath(outputURL_);
    {
        std::lock_guard lock(mutex_);
        status_ = status;
        error_ = std::move(error);
    }
    MediaLog::shared().record(std::string(kExportFacility),
                              status == AssetExportStatus::Completed ? "completed" : "failed", detail);
}

void AssetExportSession::setCompatiblePresets(std::vector<std::string> presets) {
    ExportScript& s = exportScript();
    std::lock_guard lock(s.mutex);
    // An empty list is still a set value, so it makes every asset report no presets; only
    // resetForTesting() brings the default three back.
    s.presets = std::move(presets);
}

void AssetExportSession::failNextExport() {
    ExportScript& s = exportScript();
    std::lock_guard lock(s.mutex);
    s.failNext = true;
}

void AssetExportSession::resetForTesting() {
    ExportScript& s = exportScript();
    std::lock_guard lock(s.mutex);
    s.presets.reset();
    s.failNext = false;
}

}  // namespace media
