/*
 * Keeps two settings as property-list dictionaries, each in its own file, and goes to the disk on
 * every call without caching. The loadOrCreate functions write the defaults when a file is
 * missing; the setters replace a whole file through writeDictionary.
 */
#include "app/traffic/more/TrafficSettingFiles.h"

#include "app/account/record/InforResource.h"
#include "app/traffic/client/RankingPostData.h"
#include "platform/base/Format.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/PropertyList.h"

namespace traffic_settings {

namespace {

constexpr long kFirstNamedTopic = 1;
constexpr long kLastTopic = 7;

bool writeDictionary(base::Dictionary dictionary, const std::string& path) {
    return fnd::writePropertyListToFile(base::Value(std::move(dictionary)), path, fnd::Atomically::Yes);
}

}  // namespace

std::string topicFilePath() { return InforResource::dataFilePath(RankingPostData::kTopicFilterFile); }

std::string doNotDisturbFilePath() { return InforResource::dataFilePath(RankingPostData::kDoNotDisturbFile); }

base::Dictionary loadOrCreateTopics() {
    if (fnd::FileManager::defaultManager().fileExistsAtPath(topicFilePath())) {
        // A file that exists but cannot be read gives an empty dictionary and is left as it is,
        // not replaced by the defaults.
        return fnd::dictionaryWithContentsOfFile(topicFilePath()).value_or(base::Dictionary());
    }
    base::Dictionary topics;
    for (long code = kFirstNamedTopic; code <= kLastTopic; ++code) topics.set(base::format("%ld", code), "1");
    writeDictionary(topics, topicFilePath());
    return topics;
}

bool setTopicShown(long code, bool shown) {
    // Read afresh so that the other codes survive the rewrite. A missing file is not created here,
    // so loadOrCreateTopics has to run first.
    auto topics = fnd::dictionaryWithContentsOfFile(topicFilePath());
    if (!topics) return false;
    topics->set(base::format("%ld", code), shown ? "1" : "0");
    return writeDictionary(std::move(*topics), topicFilePath());
}

std::string loadOrCreateCloseTag() {
    if (fnd::FileManager::defaultManager().fileExistsAtPath(doNotDisturbFilePath())) {
        const auto stored = fnd::dictionaryWithContentsOfFile(doNotDisturbFilePath());
        const std::string* closeTag = stored ? stored->findString("closeTag") : nullptr;
        // Empty when the file is there but unreadable or without the key, a third result besides
        // "0" and "1".
        return closeTag ? *closeTag : std::string();
    }
    writeCloseTag("1");
    return "1";
}

bool writeCloseTag(const std::string& closeTag) {
    return writeDictionary(base::Dictionary{{"closeTag", closeTag}}, doNotDisturbFilePath());
}

}  // namespace traffic_settings
