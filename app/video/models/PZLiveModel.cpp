#include "app/video/models/PZLiveModel.h"

namespace {

// A key's value as text: a text as it is, a number as its text. Anything
// else (missing, null, a list) gives nothing, so a record never holds a
// value of the wrong kind.
std::optional<std::string> textOf(const base::Dictionary& row, std::string_view key) {
    const base::Value* value = row.find(key);
    if (!value) return std::nullopt;
    if (const std::string* text = value->asString()) return *text;
    if (value->isInt() || value->isDouble()) return value->description();
    return std::nullopt;
}

// A value shown as it is (a title): only a text counts.
std::optional<std::string> plainTextOf(const base::Dictionary& row, std::string_view key) {
    const std::string* text = row.findString(key);
    if (!text) return std::nullopt;
    return *text;
}

}  // namespace

std::shared_ptr<PZLiveModel> PZLiveModel::initWithDic(const base::Dictionary& row) {
    std::shared_ptr<PZLiveModel> model(new PZLiveModel());
    model->fill(row);
    return model;
}

void PZLiveModel::fill(const base::Dictionary& row) {
    ID = textOf(row, "contentID");
    title = plainTextOf(row, "title");
}

std::shared_ptr<PZLiveChannelModel> PZLiveChannelModel::initWithDic(const base::Dictionary& row) {
    std::shared_ptr<PZLiveChannelModel> model(new PZLiveChannelModel());
    model->fill(row);
    return model;
}

void PZLiveChannelModel::fill(const base::Dictionary& row) {
    PZLiveModel::fill(row);
    liveID = textOf(row, "liveid");
    photo = textOf(row, "photo");
    link = textOf(row, "jmd");
    liveUrl = textOf(row, "live_url");
}
