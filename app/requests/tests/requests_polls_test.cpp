/*
 * Checks the poll calls from both ends: the form body and path the test server recorded, and the
 * value parsed from its reply. Each case routes a reply, makes the call, then reads last() before
 * the next call replaces it.
 */
#include <gtest/gtest.h>

#include "RequestsFixture.h"
#include "app/requests/MoreDataGetNetWork.h"
#include "app/requests/MoreDataGetSubWayNetWork.h"

using namespace requests_test;

namespace {

class PollRequestsTest : public RequestsFixture {
protected:
    MoreDataGetSubWayNetWork polls;
    // Read from another class than the one under test, so the bodies below also show that both use
    // the same identifier.
    const std::string device = MoreDataGetNetWork::installIdentifier();
};

}  // namespace

TEST_F(PollRequestsTest, EachPollRequestPostsItsEncodedFormToItsPathAndParsesTheReply) {
    ASSERT_FALSE(device.empty());
    const std::string reply = R"({"voteidlist":["12"],"state":1})";
    // The reply is labelled HTML although its text is JSON, so parsing must not depend on the
    // content type.
    server.route("host.old", "POST", "/news/main/PollNewsList", backend::Reply::html(reply));
    server.route("host.old", "POST", "/news/main/vote/mobileVote", backend::Reply::html(R"({"result":"success"})"));

    EXPECT_EQ(polls.getListVoteid(), base::json::parse(reply));
    EXPECT_EQ(last().target, "/news/main/PollNewsList");
    EXPECT_EQ(last().body, "deviceid=" + device + "&density=0");
    EXPECT_EQ(last().header("Content-Type"), "application/x-www-form-urlencoded");

    EXPECT_EQ(polls.getVoteid("12"), base::json::parse(reply));
    EXPECT_EQ(last().target, "/news/main/PollNewsList");
    EXPECT_EQ(last().body, "deviceid=" + device + "&density=0&voteid=12");

    // An id that carries its own pairs stays one value.
    EXPECT_EQ(polls.mobileVote("12&voteid=9", "a b"), base::json::parse(R"({"result":"success"})"));
    EXPECT_EQ(last().target, "/news/main/vote/mobileVote");
    // Inside a value "&" becomes %26, "=" becomes %3D and a space becomes %20, not "+".
    EXPECT_EQ(last().body, "voteid=12%26voteid%3D9&voteitemid=a%20b&deviceid=" + device);
}

TEST_F(PollRequestsTest, AFailedStatusOrATextThatIsNotJsonGivesNothing) {
    // The body is valid JSON, so the status 500 alone has to account for the empty result.
    server.route("host.old", "POST", "/news/main/PollNewsList", backend::Reply::html(R"({"voteidlist":[]})", 500));
    EXPECT_EQ(polls.getListVoteid(), std::nullopt);
    server.route("host.old", "POST", "/news/main/vote/mobileVote", backend::Reply::html("<html>busy</html>"));
    EXPECT_EQ(polls.mobileVote("12", "3"), std::nullopt);
}
