#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/foundation/KeyedArchiver.h"
#include "platform/sdk/map/Annotation.h"

// A map mark with a title, a subtitle and two integer marks for the
// caller's use (the traffic map and the service-point map). It is not
// carried through archives: it writes nothing, and reading one back gives
// nothing.
class PNAnnotation : public sdk::Annotation, public fnd::Coding {
public:
    static constexpr const char* kClassName = "PNAnnotation";

    static std::shared_ptr<PNAnnotation> initWithCoordinate(sdk::LocationCoordinate2D coordinate);
    std::string className() const override { return kClassName; }

    sdk::LocationCoordinate2D coordinate() const override { return coordinate_; }
    std::string title() const override { return title_; }
    void setTitle(std::string title) { title_ = std::move(title); }
    std::string subtitle() const override { return subtitle_; }
    void setSubtitle(std::string subtitle) { subtitle_ = std::move(subtitle); }
    std::int64_t tag() const { return tag_; }
    void setTag(std::int64_t tag) { tag_ = tag; }
    std::int64_t log() const { return log_; }
    void setLog(std::int64_t log) { log_ = log; }

    // Writes nothing.
    void encodeWithCoder(fnd::KeyedArchiver& coder) const override;
    // Always nothing: an annotation does not survive an archive.
    static std::shared_ptr<base::Object> initWithCoder(const fnd::KeyedUnarchiver& coder);
    // Makes the class known to the archiver (once).
    static void registerArchivableClass();

private:
    explicit PNAnnotation(sdk::LocationCoordinate2D coordinate) : coordinate_(coordinate) {}

    sdk::LocationCoordinate2D coordinate_;
    std::string subtitle_;
    std::string title_;
    std::int64_t tag_ = 0;
    std::int64_t log_ = 0;
};
