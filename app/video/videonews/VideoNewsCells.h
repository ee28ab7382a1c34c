#pragma once

// The rows of the video news lists: `QVVideoNewsListCell`, a channel list's
// 100-point row (picture with its duration badge, title, digest, date), and
// `VideoNewsSearchViewCell`, a search result (picture, title, summary,
// modification date). Each is reused by its class name.

#include <memory>
#include <string>

#include "platform/ui/table/TableViewCell.h"

class VideoNews;
namespace ui {
class ImageView;
class Label;
}  // namespace ui

class QVVideoNewsListCell : public ui::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "QVVideoNewsListCell";
    // The interface file a new row is loaded from.
    static constexpr const char* kInterfaceFileName = "QVVideoNewsListCell";
    static constexpr const char* kPlaceholder = "default_174_130.png";
    static constexpr double kRowHeight = 100;

    static std::shared_ptr<QVVideoNewsListCell> create();
    // Registers the interface file's builder (one new row) unless one is.
    static void registerInterfaceFileIfNeeded();
    std::string className() const override { return "QVVideoNewsListCell"; }

    void setUpCellWithVideoNews(const VideoNews& news);

    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ui::Label>& contentLabel() const { return contentLabel_; }
    const std::shared_ptr<ui::Label>& dateLabel() const { return dateLabel_; }
    const std::shared_ptr<ui::ImageView>& imgView() const { return imgView_; }
    const std::shared_ptr<ui::Label>& darutionLabel() const { return darutionLabel_; }

protected:
    QVVideoNewsListCell();
    void didCreate() override;

private:
    std::shared_ptr<ui::Label> titleLabel_, contentLabel_, dateLabel_, darutionLabel_;
    std::shared_ptr<ui::ImageView> imgView_;
};

class VideoNewsSearchViewCell : public ui::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "VideoNewsSearchViewCell";
    // The interface file a new row is loaded from.
    static constexpr const char* kInterfaceFileName = "VideoNewsSearchViewCell";
    static constexpr const char* kPlaceholder = "default_174_130.png";
    static constexpr double kRowHeight = 80;

    static std::shared_ptr<VideoNewsSearchViewCell> create();
    // Registers the interface file's builder (one new row) unless one is.
    static void registerInterfaceFileIfNeeded();
    std::string className() const override { return "VideoNewsSearchViewCell"; }

    void setUpCellWithVideoNews(const VideoNews& news);

    const std::shared_ptr<ui::ImageView>& newsImageView() const { return newsImageView_; }
    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ui::Label>& summeryLabel() const { return summeryLabel_; }
    const std::shared_ptr<ui::Label>& timeLabel() const { return timeLabel_; }

protected:
    VideoNewsSearchViewCell();
    void didCreate() override;

private:
    std::shared_ptr<ui::ImageView> newsImageView_;
    std::shared_ptr<ui::Label> titleLabel_, summeryLabel_, timeLabel_;
};
