#pragma once

// The user's favourite video news, newest first, kept as one keyed archive
// in "SaveFavoVideoNewsModelFile" in the documents folder; each change
// rewrites the whole file. A favourite belongs to the user who saved it:
// look-ups match the news id and the user id together. Main thread only.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/video/VideoNews.h"

class VideoNewsSavedFavoModel {
public:
    static constexpr std::string_view kFileName = "SaveFavoVideoNewsModelFile";

    static std::shared_ptr<VideoNewsSavedFavoModel> sharedModel();
    // Forgets the shared store; the next sharedModel() reads the file again.
    static void clearModel();

    // Loads the file; an empty list when there is none or it cannot be read
    // (a damaged file is left in place until the next save replaces it).
    VideoNewsSavedFavoModel();

    std::string pathToSave() const;

    // Nothing for a record without a news id; otherwise it goes in front
    // (the same item added twice is listed twice) and the file is written.
    void addNews(const std::shared_ptr<VideoNews>& news);
    // Removes the first record of that news and user and saves.
    void deleteNews(std::string_view newsId, std::string_view userId);
    bool isSavedNews(std::string_view newsId, std::string_view userId) const;
    // Writes the whole list; a failed write is not reported (the list in
    // memory stays as changed).
    void saveNews() const;

    const std::vector<std::shared_ptr<VideoNews>>& savedNews() const { return savedNews_; }
    void setSavedNews(std::vector<std::shared_ptr<VideoNews>> news) { savedNews_ = std::move(news); }

private:
    std::vector<std::shared_ptr<VideoNews>> savedNews_;
};
