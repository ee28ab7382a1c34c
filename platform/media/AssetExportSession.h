#pragma once

// The asset exporter (AVURLAsset and AVAssetExportSession) of the stand-in:
// a movie file is "converted" by copying it to the output path, so what was
// picked is what is uploaded. Which presets a movie is compatible with and
// whether the next export fails are settings tests script. Every export is
// written to the media log ("export" facility): "export PRESET -> PATH" when
// it starts, "completed PATH" or "failed MESSAGE" when it ends.

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/Error.h"

namespace media {

inline constexpr std::string_view kAssetExportPresetLowQuality = "AVAssetExportPresetLowQuality";
inline constexpr std::string_view kAssetExportPresetMediumQuality = "AVAssetExportPresetMediumQuality";
inline constexpr std::string_view kAssetExportPresetHighestQuality = "AVAssetExportPresetHighestQuality";
// AVFileTypeMPEG4.
inline constexpr std::string_view kFileTypeMPEG4 = "public.mpeg-4";
inline constexpr std::string_view kAssetExportErrorDomain = "AVFoundationErrorDomain";
// AVErrorUnknown; AVErrorFileFormatNotRecognized for an unreadable movie.
inline constexpr std::int64_t kAssetExportErrorUnknown = -11800;
inline constexpr std::int64_t kAssetExportErrorFileNotReadable = -11828;

// AVAssetExportSessionStatus.
enum class AssetExportStatus { Unknown = 0, Waiting = 1, Exporting = 2, Completed = 3, Failed = 4, Cancelled = 5 };

class AssetExportSession : public std::enable_shared_from_this<AssetExportSession> {
public:
    // exportPresetsCompatibleWithAsset: for the movie at `path` ("file://"
    // or a plain path): all three presets unless a test set others.
    static std::vector<std::string> exportPresetsCompatibleWithAsset(std::string_view path);
    // initWithAsset:presetName:.
    static std::shared_ptr<AssetExportSession> create(std::string assetPath, std::string presetName);

    const std::string& presetName() const { return presetName_; }
    const std::string& outputURL() const { return outputURL_; }
    // A path, or "file://" and a path.
    void setOutputURL(std::string url) { outputURL_ = std::move(url); }
    const std::string& outputFileType() const { return outputFileType_; }
    void setOutputFileType(std::string type) { outputFileType_ = std::move(type); }
    AssetExportStatus status() const;
    std::optional<fnd::Error> error() const;

    // exportAsynchronouslyWithCompletionHandler:. Writes the output file on
    // a worker and calls `completion` there (never on the main loop); the
    // session stays alive until then. Status and error tell the outcome. An
    // output file that exists, a movie that cannot be read or a scripted
    // failure fails the export.
    void exportAsynchronously(std::function<void()> completion);

    // --- for tests ------------------------------------------------------------
    // The presets every movie is compatible with from now on.
    static void setCompatiblePresets(std::vector<std::string> presets);
    // The next export fails (and writes nothing).
    static void failNextExport();
    static void resetForTesting();

private:
    AssetExportSession(std::string assetPath, std::string presetName);
    void run();
    void finish(AssetExportStatus status, std::optional<fnd::Error> error);

    std::string assetPath_;
    std::string presetName_;
    std::string outputURL_;
    std::string outputFileType_;
    mutable std::mutex mutex_;
    AssetExportStatus status_ = AssetExportStatus::Waiting;
    std::optional<fnd::Error> error_;
};

}  // namespace media
