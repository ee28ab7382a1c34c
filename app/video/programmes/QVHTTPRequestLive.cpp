/*
 * Turns each programme query or action into a flat dictionary of fields and hands it to the shared
 * request engine. The address is the same for all calls; the "method" field tells the server which
 * operation is meant. The public methods differ in their fields and in whether they go through get
 * or post. Absent optional values are sent as "" or "0" instead of being left out, and both
 * callbacks are moved on to the engine, so nothing is kept here between calls.
 */
#include "app/video/programmes/QVHTTPRequestLive.h"

#include "app/network/ServerSettings.h"
#include "app/util/Util.h"
#include "app/video/programmes/QVLiveModelProgram.h"

namespace {

// A missing date becomes the text "0", so the field is present in the request either way.
std::string secondsSince1970(const std::optional<base::Date>& date) {
    return date ? Util::dateToSecondStr(*date) : std::string("0");
}

void get(base::Dictionary fields, QVHTTPRequestLive::Success success, QVHTTPRequestLive::Failure failure) {
    QVHTTPRequestEngine::getInstance()->GET(QVHTTPRequestLive::serviceAddress(), fields, std::move(success),
                                            std::move(failure));
}

void post(base::Dictionary fields, QVHTTPRequestLive::Success success, QVHTTPRequestLive::Failure failure) {
    QVHTTPRequestEngine::getInstance()->POST(QVHTTPRequestLive::serviceAddress(), fields, std::move(success),
                                             std::move(failure));
}

}  // namespace

// The two parts are joined as they are, so the host setting must not end in a slash, or the path
// would hold two. It is asked for on each request, not stored here.
std::string QVHTTPRequestLive::serviceAddress() { return ServerSettings::value(ServerSettings::kNewHost) + "/Json"; }

// Both times go out exactly as given; their format is up to the caller.
void QVHTTPRequestLive::getZBLiveChannelListWithStartTime(const std::string& startTime, const std::string& endTime,
                                                          Success success, Failure failure) {
    get({{"method", "GetProgramList"}, {"startTime", startTime}, {"endTime", endTime}, {"orderType", "5"}},
        std::move(success), std::move(failure));
}

// The order type is sent as an integer, unlike the text "5" in the programme list. The hot tab
// passes its button's tag here, so 2 asks for the week.
void QVHTTPRequestLive::getHotLiveListWithOrderType(std::int64_t orderType, Success success, Failure failure) {
    get({{"method", "GetColumnListHot"},
         {"orderType", orderType},
         {"requiredNum", std::int64_t{10}},
         {"appVersion", Util::appVersion()}},
        std::move(success), std::move(failure));
}

// Key spelling differs between methods: "starttime" here, "startTime" in the programme list. Check
// it before copying fields from one call to another.
void QVHTTPRequestLive::getLiveScheduleDetai(const QVLiveModelProgram& program, Success success, Failure failure) {
    get({{"method", "GetProgramScheduleById"},
         {"programScheduleId", program.programScheduleId.value_or("")},
         {"starttime", secondsSince1970(program.fullStartDate())},
         {"endtime", secondsSince1970(program.fullEndDate())}},
        std::move(success), std::move(failure));
}

// The two times come before the two dates. All five values have the same type, so a swapped pair
// compiles and sends the wrong fields.
void QVHTTPRequestLive::getLiveScheduleWithColumnID(const std::optional<std::string>& columnId,
                                                    const std::optional<std::string>& startTime,
                                                    const std::optional<std::string>& endTime,
                                                    const std::optional<std::string>& startDate,
                                                    const std::optional<std::string>& endDate, Success success,
                                                    Failure failure) {
    get({{"method", "GetProgramScheduleByColumnId"},
         {"columnId", columnId.value_or("")},
         {"starttime", startTime.value_or("")},
         {"endtime", endTime.value_or("")},
         {"startDate", startDate.value_or("")},
         {"endDate", endDate.value_or("")},
         {"appVersion", Util::appVersion()}},
        std::move(success), std::move(failure));
}

void QVHTTPRequestLive::sendLiveCommentWithUserID(const std::string& userId, const std::string& username,
                                                  const std::string& relateId, const std::string& comment,
                                                  Success success, Failure failure) {
    // The method name goes over the wire in this spelling; changing the letters changes which
    // operation is asked for.
    post({{"method", "SaveComent"},
          {"type", "2"},
          {"userId", userId},
          {"username", username},
          {"relateId", relateId},
          {"comment", comment},
          {"appVersion", Util::appVersion()}},
         std::move(success), std::move(failure));
}

void QVHTTPRequestLive::getLiveFaverateColumnWithID(const std::string& columnId, Success success, Failure failure) {
    // Sent by POST although it only asks for data.
    post({{"method", "GetColumnInfoById"}, {"columnId", columnId}, {"appVersion", Util::appVersion()}},
         std::move(success), std::move(failure));
}

void QVHTTPRequestLive::SendLiveVoteWithOptionID(const std::string& optionId, const std::string& voteId,
                                                 Success success, Failure failure) {
    // The answer's id comes first in the parameters and travels as "voteOptionId"; the second is
    // the id of the vote it belongs to.
    post({{"method", "SaveVote"}, {"voteOptionId", optionId}, {"voteId", voteId}, {"appVersion", Util::appVersion()}},
         std::move(success), std::move(failure));
}
