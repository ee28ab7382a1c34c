#pragma once

// The two small settings files of the smart-traffic module in the documents
// folder, which every road-report request reads (RankingPostData):
// - the topic file "norvektTraffic.plist": topic code ("0" to "7") → "1"
//   (shown) or "0" (filtered out); created with "1" to "7" shown;
// - the do-not-disturb file "Traffic_wurao.plist": {"closeTag": "1" or
//   "0"}; created with "1".
// Writes are atomic. Main thread only.

#include <optional>
#include <string>

#include "platform/base/Value.h"

namespace traffic_settings {

std::string topicFilePath();
std::string doNotDisturbFilePath();

// The topic file's dictionary; a missing file is created with every named
// topic shown first.
base::Dictionary loadOrCreateTopics();
// Stores "1" or "0" under the code; false (the file unchanged) when the
// file cannot be read or written.
bool setTopicShown(long code, bool shown);

// The stored "closeTag"; a missing file is created with "1" first.
std::string loadOrCreateCloseTag();
bool writeCloseTag(const std::string& closeTag);

}  // namespace traffic_settings
