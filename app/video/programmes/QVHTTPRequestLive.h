#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "app/network/QVHTTPRequestEngine.h"

class QVLiveModelProgram;

// The programme service: one call per method of the new application host's
// "/Json", each sent through the shared request engine (GET with a query
// string, POST with a JSON body). "appVersion" goes with every method but
// "GetProgramList" and "GetProgramScheduleById". The callbacks come on the
// main thread; callers check the reply themselves. No state.
class QVHTTPRequestLive {
public:
    using Success = QVHTTPRequestEngine::Success;
    using Failure = QVHTTPRequestEngine::Failure;

    // "GetProgramList": every channel's programmes between the two times
    // ("yyyy-MM-dd HH:mm:ss"), "orderType" "5".
    static void getZBLiveChannelListWithStartTime(const std::string& startTime, const std::string& endTime,
                                                  Success success, Failure failure);
    // "GetColumnListHot": the ten hot columns by day (1), week (2) or month (3).
    static void getHotLiveListWithOrderType(std::int64_t orderType, Success success, Failure failure);
    // "GetProgramScheduleById": the programme's schedule id and its start and
    // end as seconds since 1970 ("0" for a time that does not parse).
    static void getLiveScheduleDetai(const QVLiveModelProgram& program, Success success, Failure failure);
    // "GetProgramScheduleByColumnId": the column and the four times, each ""
    // when absent.
    static void getLiveScheduleWithColumnID(const std::optional<std::string>& columnId,
                                            const std::optional<std::string>& startTime,
                                            const std::optional<std::string>& endTime,
                                            const std::optional<std::string>& startDate,
                                            const std::optional<std::string>& endDate, Success success,
                                            Failure failure);
    // "SaveComent" (POST), type "2": a comment on the programme.
    static void sendLiveCommentWithUserID(const std::string& userId, const std::string& username,
                                          const std::string& relateId, const std::string& comment, Success success,
                                          Failure failure);
    // "GetColumnInfoById" (POST): the column's title and picture.
    static void getLiveFaverateColumnWithID(const std::string& columnId, Success success, Failure failure);
    // "SaveVote" (POST): one vote for the answer.
    static void SendLiveVoteWithOptionID(const std::string& optionId, const std::string& voteId, Success success,
                                         Failure failure);

    // The service's address: the new host followed by "/Json".
    static std::string serviceAddress();
};
