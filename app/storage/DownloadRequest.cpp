/*
 * Stores or drops one body field; a present null is stored.
 */
#include "app/storage/DownloadRequest.h"

void DownloadRequest::addPostData(std::string_view key, std::optional<base::Value> value) {
    if (value) bodyElements_.set(std::string(key), std::move(*value));
    else bodyElements_.erase(key);
}
