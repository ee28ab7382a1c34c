#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/news/imagenews/ImageNewsDetailModel.h"

// The image news items kept as favourites on this device, newest first, in
// one keyed archive for every user ("SaveFavoModelFile" in the documents
// folder); each record carries its user's id ("" for nobody signed in).
// The file is read when the shared instance is first used and rewritten
// whole on every change. Main thread only.
class ImageNewsSavedFavoModel {
public:
    static constexpr const char* kFileName = "SaveFavoModelFile";

    static ImageNewsSavedFavoModel& sharedModel();
    // Lets the shared instance go; the next use reads the file again.
    static void clearModel();

    static std::string pathToSave();

    // Inserts the record first and saves; a record without an id is not kept.
    void addNews(const std::shared_ptr<ImageNewsDetailModel>& record);
    // Removes the first record of that item and user and saves.
    void deleteNews(const std::string& newsId, const std::string& userId);
    bool isSavedNews(const std::string& newsId, const std::string& userId) const;
    void saveNews() const;

    const std::vector<std::shared_ptr<ImageNewsDetailModel>>& savedNews() const { return savedNews_; }

private:
    ImageNewsSavedFavoModel();
    std::vector<std::shared_ptr<ImageNewsDetailModel>> savedNews_;
};
