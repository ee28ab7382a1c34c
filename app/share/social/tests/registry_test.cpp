// The account registry: bound accounts rebuilt from the keychain at start,
// new authorisations through the fixture provider, clearing, posting by
// name and through every bound account, results forwarded to one
// delegate; and the share menu over it.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/share/social/VekSMClient.h"
#include "app/share/social/VekSMClientData.h"
#include "app/share/social/VekSMController.h"
#include "app/share/social/VekTaSMMenuManager.h"
#include "app/share/social/tests/clients_fixture.h"
#include "platform/foundation/Keychain.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/drivers/AlertDriver.h"

namespace social_test {
namespace {

// What the registry's delegate heard, as "event client[: detail]".
class RegistryRecorder : public VekSMControllerDelegate {
public:
    // Each callback becomes one string, added in order of arrival. Tests can then compare the
    // whole list, which also catches a result that was reported twice or in addition to the
    // expected one.
    void authorizeDidFinishWithClient(const std::string& name) override { events.push_back("authorized " + name); }
    void authorizeDidFailWithClient(const std::string& name, const std::string& error) override {
        events.push_back("authorize failed " + name + ": " + error);
    }
    void publishMessageDidFinishWithClient(const std::string& name) override { events.push_back("posted " + name); }
    void publishMessageDidFailWithClient(const std::string& name, const std::string& error) override {
        events.push_back("post failed " + name + ": " + error);
    }
    void getUserInformationDidFinishWithClient(const std::string& name, const base::Data& data) override {
        // Built from the range of bytes, so the length comes from the data and no terminator is
        // needed.
        events.push_back("user " + name + ": " + std::string(data.begin(), data.end()));
    }
    void getUserInformationDidFailWithClient(const std::string& name, const std::string& error) override {
        events.push_back("user failed " + name + ": " + error);
    }
    std::vector<std::string> events;
};

class RegistryTest : public SocialTest {
protected:
    void SetUp() override {
        // The base fixture is set up first. The registry and the menu manager are shared for the
        // whole process, so what an earlier test left in them is dropped before this one starts.
        SocialTest::SetUp();
        VekSMController::resetForTesting();
        VekTaSMMenuManager::clearManager();
    }
    void TearDown() override {
        // Takes things down in reverse, with the base fixture last. The defaults are reset too,
        // because one of the tests writes an archive into them that a later registry would
        // otherwise pick up.
        VekTaSMMenuManager::clearManager();
        VekSMController::resetForTesting();
        fnd::UserDefaults::resetStandardUserDefaults();
        SocialTest::TearDown();
    }

    std::shared_ptr<VekSMController> registry() {
        auto shared = VekSMController::sharedController();
        // Set on every call, since after a reset the shared registry is a new object without a
        // delegate. Setting the same recorder again changes nothing.
        shared->setDelegate(recorder);
        return shared;
    }

    // The next run of the application.
    std::shared_ptr<VekSMController> restart() {
        // Only the object in memory is dropped; keychain and defaults stay, so the registry made
        // next has to rebuild itself from them. The recorder stays as well, and its events keep
        // adding up across restarts.
        VekSMController::resetForTesting();
        return registry();
    }

    void waitForEvents(std::size_t count) {
        // `count` is the total since the recorder was last cleared, not the number of new events.
        // The comparison is ">=", so a surplus event ends the wait, and tests that need an exact
        // number check it afterwards.
        ASSERT_TRUE(loop.runUntil([&] { return recorder->events.size() >= count; }))
            << testing::PrintToString(recorder->events);
    }

    // Binds a network through its authorisation with the fixture provider.
    void bind(const std::string& name) {
        // Counting from the present size lets several bindings follow each other in one test
        // without clearing the recorder.
        const std::size_t before = recorder->events.size();
        registry()->beginAuthorize(name);
        ASSERT_TRUE(approveConsent()) << name;
        // A fatal failure in a helper leaves only that helper. The wrapper makes this method stop
        // too, before `back()` is read from a list that may be empty.
        ASSERT_NO_FATAL_FAILURE(waitForEvents(before + 1));
        ASSERT_EQ(recorder->events.back(), "authorized " + name);
        loop.advance(1);
    }

    std::size_t requestsTo(std::string_view path) const {
        std::size_t count = 0;
        for (const auto& request : server.requests()) count += request.path() == path ? 1 : 0;
        return count;
    }

    static std::optional<base::Data> keychainArchive() {
        // Reads the stored archive past the registry, with the one key given for both arguments.
        // An empty result means that nothing is stored, which differs from an archive of an empty
        // dictionary.
        return fnd::Keychain::passwordData(VekSMController::kStoreKey, VekSMController::kStoreKey);
    }

    // The test shares ownership of the recorder, so the events outlast a registry that is reset in
    // the middle of the test.
    std::shared_ptr<RegistryRecorder> recorder = std::make_shared<RegistryRecorder>();
};

TEST_F(RegistryTest, AFirstStartHasNoBoundAccount) {
    auto shared = registry();
    EXPECT_FALSE(shared->isAuthorizedAny());
    EXPECT_FALSE(shared->isAuthorized("SinaWeiBoClient"));
    EXPECT_EQ(VekSMController::sharedController(), shared) << "one registry for the run";
}

TEST_F(RegistryTest, ABoundAccountSurvivesARestartInTheKeychainAndAClearedOneDoesNotComeBack) {
    bind("QQWeiBoClient");
    bind("SinaWeiBoClient");
    auto first = registry();
    const auto qq = std::dynamic_pointer_cast<VekSMClient>(first->client("QQWeiBoClient"));
    ASSERT_NE(qq, nullptr);
    // Copied out as text before the restart, so the comparison below is with the value the first
    // registry held and not with anything the new one has loaded.
    const std::string tokenSecret = qq->accessTokenSecret().value_or("");
    ASSERT_FALSE(tokenSecret.empty());

    // The tokens are in the keychain file, owner-only, not in the defaults.
    EXPECT_TRUE(keychainArchive().has_value());
    EXPECT_FALSE(fnd::UserDefaults::standardUserDefaults()->objectForKey(VekSMController::kStoreKey).has_value());
    // Masking with `perms::all` leaves the nine read, write and execute bits. They must be exactly
    // owner read and owner write, 0600 in octal.
    EXPECT_EQ(std::filesystem::status(fnd::Keychain::path()).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);

    auto second = restart();
    EXPECT_EQ(second->clientNames(), (std::vector<std::string>{"QQWeiBoClient", "SinaWeiBoClient"}));
    const auto restored = std::dynamic_pointer_cast<VekSMClient>(second->client("QQWeiBoClient"));
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(restored->accessTokenSecret(), std::optional<std::string>(tokenSecret));
    // The restored account posts, signed with its tokens.
    second->postMessageUseClient("QQWeiBoClient", "你好");
    // The two bindings made two events and the recorder outlives the restart, so the post's result
    // is the third.
    waitForEvents(3);
    EXPECT_EQ(recorder->events.back(), "posted QQWeiBoClient");

    // The restart follows without running the loop in between, so clearing has to have reached the
    // keychain by the time the call returns.
    second->clearAuthorizeData("QQWeiBoClient");
    EXPECT_FALSE(second->isAuthorized("QQWeiBoClient"));
    auto third = restart();
    EXPECT_EQ(third->clientNames(), std::vector<std::string>{"SinaWeiBoClient"});
}

TEST_F(RegistryTest, PostingThroughAnUnboundNameSendsNothingAndTellsNobody) {
    bind("SinaWeiBoClient");
    // Drops the event of the binding, so that an empty list at the end means that none of the
    // calls below reported anything.
    recorder->events.clear();
    auto shared = registry();
    EXPECT_FALSE(shared->postMessageUseClient("KaiXinClient", "你好"));
    shared->postMessageUseClient("KaiXinClient", "你好", std::string("/tmp/a.png"));
    shared->reportMessageUseClient("RenRenClient", "你好", "1");
    shared->getUserInfoWithClient("DouBanWeiBoClient");
    shared->clearAuthorizeData("TwitterClient");
    // Gives a request or callback started by mistake the time to show up; checked at once, the
    // expectations below could pass too early.
    loop.settle();
    // The binding's own requests may still arrive; none goes to the
    // providers that were asked.
    for (const auto& request : server.requests()) {
        for (std::string_view provider : {"/kaixin/", "/renren/", "/douban/", "/twitter/"}) {
            EXPECT_FALSE(request.path().starts_with(provider)) << request.path();
        }
    }
    EXPECT_TRUE(recorder->events.empty());
    EXPECT_TRUE(shared->isAuthorized("SinaWeiBoClient"));
}

TEST_F(RegistryTest, PostingThroughEveryBoundAccountGivesOnePostAndOneResultEach) {
    bind("SinaWeiBoClient");
    bind("KaiXinClient");
    recorder->events.clear();
    registry()->postMessageUseAllCientWithContent("大家好");
    waitForEvents(2);
    // The wait ends at the second event. Settling afterwards lets a surplus post or result arrive,
    // which the exact comparisons below would then catch.
    loop.settle();
    // The two posts run side by side and may finish in either order, so the events are sorted
    // before they are compared.
    std::sort(recorder->events.begin(), recorder->events.end());
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"posted KaiXinClient", "posted SinaWeiBoClient"}));
    EXPECT_EQ(requestsTo("/sina/statuses/update"), 1u);
    EXPECT_EQ(requestsTo("/kaixin/records/add"), 1u);
}

TEST_F(RegistryTest, TheUserInformationAndARepostGoThroughTheBoundClientAndComeBackUnderItsName) {
    bind("SinaWeiBoClient");
    recorder->events.clear();
    auto shared = registry();
    shared->getUserInfoWithClient("SinaWeiBoClient");
    shared->reportMessageUseClient("SinaWeiBoClient", "转发", "2001");
    waitForEvents(2);
    loop.settle();
    // Sorting puts "posted ..." ahead of "user ...", which is what makes the fixed positions below
    // valid whichever answer came first.
    std::sort(recorder->events.begin(), recorder->events.end());
    ASSERT_EQ(recorder->events.size(), 2u) << testing::PrintToString(recorder->events);
    EXPECT_EQ(recorder->events[0], "posted SinaWeiBoClient");
    // The reply's bytes, as the provider sent them.
    EXPECT_EQ(recorder->events[1].rfind("user SinaWeiBoClient: {", 0), 0u) << recorder->events[1];
    EXPECT_EQ(requestsTo("/sina/users/show"), 1u);
    EXPECT_EQ(requestsTo("/sina/statuses/repost"), 1u);
}

TEST_F(RegistryTest, ATokenRecordArchivesAndCopiesBothTextsAndKeepsAMissingSecretMissing) {
    // No registry is created in this test, so the record's class is registered here before it is
    // archived and read back.
    VekSMClientData::registerArchivable();
    // The second round has no secret. It must come back as missing and not as an empty string,
    // both from the copy and from the archive.
    for (const auto& secret : {std::optional<std::string>("s"), std::optional<std::string>()}) {
        SCOPED_TRACE(secret.value_or("(none)"));
        const auto record = VekSMClientData::create("k", secret);
        const auto copied = record->copy();
        // Compares pointers: the copy has to be an object of its own.
        ASSERT_NE(copied, record);
        EXPECT_EQ(copied->tokenKey, std::optional<std::string>("k"));
        EXPECT_EQ(copied->tokenSecret, secret);

        const auto archive = fnd::KeyedArchiver::archivedDataWithRootObject(
            base::Value(std::static_pointer_cast<base::Object>(record)));
        ASSERT_TRUE(archive.has_value());
        const auto root = fnd::KeyedUnarchiver::unarchiveObjectWithData(*archive);
        // Ends as null both when the archive can't be read and when its root is an object of
        // another class, so the one assertion below covers the two.
        const auto back = root ? root->asObject<VekSMClientData>() : nullptr;
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->tokenKey, std::optional<std::string>("k"));
        EXPECT_EQ(back->tokenSecret, secret);
    }
}

TEST_F(RegistryTest, AStoredNameOfNoKnownClientIsSkippedAndALegacyArchiveMovesToTheKeychain) {
    VekSMClientData::registerArchivable();
    // One record has a name that the registry doesn't know, the other a token without a secret,
    // the shape that an OAuth 2.0 client restores from.
    const base::Dictionary stored{{"MySpaceClient", base::Value(VekSMClientData::create("k", "s"))},
                                  {"SinaWeiBoClient", base::Value(VekSMClientData::create("t2-old", std::nullopt))}};
    const auto archive = fnd::KeyedArchiver::archivedDataWithRootObject(base::Value(stored));
    ASSERT_TRUE(archive.has_value());
    // An older version kept the archive in the user defaults.
    auto defaults = fnd::UserDefaults::standardUserDefaults();
    // Written before `registry()` is called for the first time, because the stored accounts are
    // read when the registry is created.
    defaults->setObject(base::Value(*archive), VekSMController::kStoreKey);
    defaults->synchronize();

    auto shared = registry();
    EXPECT_EQ(shared->clientNames(), std::vector<std::string>{"SinaWeiBoClient"});
    const auto sina = std::dynamic_pointer_cast<VekSMClient2>(shared->client("SinaWeiBoClient"));
    ASSERT_NE(sina, nullptr);
    EXPECT_EQ(sina->accessToken(), std::optional<std::string>("t2-old"));
    EXPECT_FALSE(defaults->objectForKey(VekSMController::kStoreKey).has_value());
    // The keychain holds the very bytes that were in the defaults. The record with the unknown
    // name is therefore still stored, although `clientNames` doesn't list it.
    EXPECT_EQ(keychainArchive(), archive);

    // A change rewrites the archive with the unknown name's record still in
    // it: a version that knows the client finds the account bound.
    shared->clearAuthorizeData("SinaWeiBoClient");
    // Read straight from the keychain, as the registry doesn't show a record that it skipped.
    const auto rewritten = keychainArchive();
    ASSERT_TRUE(rewritten.has_value());
    const auto root = fnd::KeyedUnarchiver::unarchiveObjectWithData(*rewritten);
    const base::Dictionary* kept = root ? root->asDictionary() : nullptr;
    ASSERT_NE(kept, nullptr);
    // Of the two stored records just the unknown one is left: clearing removed Sina's, and
    // rewriting didn't lose the other.
    ASSERT_EQ(kept->size(), 1u);
    const auto record = kept->find("MySpaceClient") ? kept->find("MySpaceClient")->asObject<VekSMClientData>() : nullptr;
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->tokenKey, std::optional<std::string>("k"));
    EXPECT_EQ(record->tokenSecret, std::optional<std::string>("s"));
    // The surviving record still binds nothing here, so a non-empty archive doesn't by itself mean
    // that an account is authorised.
    EXPECT_FALSE(restart()->isAuthorizedAny());
}

TEST_F(RegistryTest, AnAuthorisationThatEndsWithoutTokensBindsNothing) {
    auto shared = registry();
    shared->beginAuthorize("SinaWeiBoClient");
    // `myClient` is the client of the authorisation begun last. The test calls the registry's
    // callback on its behalf, without going through the consent page.
    auto client = shared->myClient();
    ASSERT_NE(client, nullptr);
    // The client reports success while it holds no token.
    shared->authorizeDidFinishWithClient(*client, std::nullopt);
    // Comparing the whole list shows that the missing token turns the reported success into a
    // failure, and that no "authorized" event comes with it.
    EXPECT_EQ(recorder->events, std::vector<std::string>{"authorize failed SinaWeiBoClient: authorize failed"});
    EXPECT_FALSE(shared->isAuthorized("SinaWeiBoClient"));
    // Nothing at all has been written, not even an empty archive.
    EXPECT_FALSE(keychainArchive().has_value());
    // Lets the work that `beginAuthorize` started run out before the fixture is taken down.
    loop.settle();
}

TEST_F(RegistryTest, AnEarlierAuthorisationThatFinishesLaterStillBindsItsClient) {
    auto shared = registry();
    shared->beginAuthorize("SinaWeiBoClient");
    auto earlier = std::dynamic_pointer_cast<VekSMClient2>(shared->myClient());
    ASSERT_NE(earlier, nullptr);
    shared->beginAuthorize("FacebookClient");
    // The second authorisation has replaced `myClient`, so from here on the finished client can be
    // recognised only by the argument passed to the callback. A registry that bound `myClient`
    // instead would store Facebook's client here.
    ASSERT_NE(shared->myClient(), earlier);
    earlier->setAccessToken("t-late");
    shared->authorizeDidFinishWithClient(*earlier, std::nullopt);
    EXPECT_EQ(recorder->events, std::vector<std::string>{"authorized SinaWeiBoClient"});
    // The object that finished is the one that is bound, not a new client made under the same
    // name.
    EXPECT_EQ(shared->client("SinaWeiBoClient"), earlier);
    EXPECT_EQ(restart()->clientNames(), std::vector<std::string>{"SinaWeiBoClient"});
    loop.settle();
}

TEST_F(RegistryTest, SigningOutUnbindsRenrenSinaAndTencentOnly) {
    bind("SinaWeiBoClient");
    bind("QQWeiBoClient");
    bind("KaiXinClient");
    registry()->clearSignedOutAccounts();
    // Checked after a restart, so the three accounts must be gone from the keychain as well as
    // from memory, while KaiXin's record is still there.
    EXPECT_EQ(restart()->clientNames(), std::vector<std::string>{"KaiXinClient"});
}

// --- the share menu --------------------------------------------------------------------

class ShareMenuTest : public RegistryTest {
protected:
    std::shared_ptr<VekTaSMMenuManager> menu() { return VekTaSMMenuManager::sharedManager(); }
    // `heard` keeps the bare bits in order of arrival; `events` keeps the same calls with their
    // label, for tests that tell several callbacks apart.
    std::vector<std::int64_t> heard;
    VekTaSMMenuManager::Callback hear(const char* what) {
        // Captures the fixture and the bare pointer `what`, so pass a string literal and don't let
        // the callback run after the test has ended.
        return [this, what](std::int64_t bit) {
            heard.push_back(bit);
            events.push_back(std::string(what) + " " + std::to_string(bit));
        };
    }
    std::vector<std::string> events;
};

TEST_F(ShareMenuTest, TheSheetListsTheMasksNetworksInTableOrderAndReportsTheChosenBit) {
    // The mask 1 | 128 is 129, bits 0 and 7. That gives two network buttons, with the cancel
    // button after them at index 2.
    menu()->setShareMessageMenuItems(1 | 128);
    menu()->showShareMessageMenu(hear("chose"));
    const auto sheet = ui::AlertDriver::top();
    ASSERT_TRUE(sheet.has_value());
    EXPECT_EQ(sheet->kind, ui::ModalInfo::Kind::ActionSheet);
    EXPECT_EQ(sheet->buttons, (std::vector<std::string>{"分享到新浪微博", "分享到twitter", "取消"}));
    EXPECT_EQ(sheet->cancelButtonIndex, 2);
    ASSERT_TRUE(ui::AlertDriver::tapButton("分享到twitter"));
    // The callback gets the network's bit, 128, and not the button's index, which is 1.
    EXPECT_EQ(heard, std::vector<std::int64_t>{128});
    EXPECT_EQ(VekTaSMMenuManager::clientNameForEnum(128), "TwitterClient");
    EXPECT_EQ(VekTaSMMenuManager::clientChineseNameForEnum(4), "人人网");
}

TEST_F(ShareMenuTest, NamesAreReadAtTheBitsBaseTwoLogarithm) {
    struct Case {
        std::int64_t bit;
        const char* client;
        const char* chinese;
    };
    // The position is the logarithm rounded down, so in a mixed mask the highest bit decides: 64 |
    // 8 is 72, whose logarithm is about 6.17, hence position 6. 256 gives 8 and still has a name,
    // 512 gives 9 and has none. Zero and negative values have no usable logarithm and yield empty
    // names.
    const Case cases[] = {
        {1, "SinaWeiBoClient", "新浪微博"},
        {256, "FacebookClient", "facebook"},
        {2 | 1, "QQWeiBoClient", "腾讯微博"},  // log2(3) is 1.58: position 1
        {64 | 8, "SouHuWeiBoClient", "搜狐微博"},
        {512, "", ""},  // past the lists
        {0, "", ""},
        {-1, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bit);
        EXPECT_EQ(VekTaSMMenuManager::clientNameForEnum(c.bit), c.client);
        EXPECT_EQ(VekTaSMMenuManager::clientChineseNameForEnum(c.bit), c.chinese);
    }
}

TEST_F(ShareMenuTest, TwoSheetsMapTheirButtonsToTheirOwnNetworks) {
    menu()->setShareMessageMenuItems(2 | 16);
    menu()->showShareMessageMenu(hear("chose"));
    // Kept so that the older sheet can still be tapped after the manager has moved on to the next
    // one.
    const auto first = menu()->sheet();
    ASSERT_NE(first, nullptr);
    // Changes the mask while the first sheet is still up. A mapping looked up in the current mask
    // at the time of the tap would turn the first sheet's buttons into other networks.
    menu()->setShareMessageMenuItems(8 | 256);
    menu()->showShareMessageMenu(hear("chose"));
    const auto second = menu()->sheet();
    ASSERT_NE(second, first);
    EXPECT_EQ(second->buttonTitles(), (std::vector<std::string>{"分享到开心网", "分享到facebook", "取消"}));
    // The older sheet's first button still means Tencent.
    first->tapButtonAtIndex(0);
    second->tapButtonAtIndex(1);
    EXPECT_EQ(heard, (std::vector<std::int64_t>{2, 256}));
}

TEST_F(ShareMenuTest, SendingPostsTheTextWithItsNetworksSuffixOrCallsNoAuthorised) {
    bind("SinaWeiBoClient");
    bind("RenRenClient");
    menu()->setDefaultSuffix(std::string("—来自QuviMarsk"));
    // A network's own suffix takes precedence over the default one. Only bit 1 gets its own here,
    // so bit 4 falls back to the default.
    menu()->setSuffix("#微博#", 1);
    // Bit 2 is offered although its account isn't bound: the sheet follows the mask, and whether
    // the network is authorised is decided when it is chosen.
    menu()->setShareMessageMenuItems(1 | 2 | 4);
    const auto succeed = hear("posted");
    const auto noAuthorized = hear("unbound");
    const auto failed = hear("failed");
    for (const char* choice : {"分享到新浪微博", "分享到人人网", "分享到腾讯微博"}) {
        menu()->showShareMessageMenuAndSend("今天天气好", succeed, noAuthorized, failed);
        ASSERT_TRUE(ui::AlertDriver::tapButton(choice)) << choice;
    }
    ASSERT_TRUE(loop.runUntil([&] { return events.size() >= 3; })) << testing::PrintToString(events);
    loop.settle();
    // The two posts finish in no fixed order, and the unbound choice needs no answer from a
    // provider, so the events are sorted first.
    std::sort(events.begin(), events.end());
    EXPECT_EQ(events, (std::vector<std::string>{"posted 1", "posted 4", "unbound 2"}));

    std::vector<base::Dictionary> posts;
    for (const auto& request : server.requests()) {
        // The log also holds the requests of the two bindings, so only the two posting addresses
        // are looked at.
        if (request.path() != "/sina/statuses/update" && request.path() != "/renren/restserver") continue;
        base::Dictionary pairs;
        for (const auto& [name, value] : request.formPairs()) pairs.set(name, base::Value(value));
        posts.push_back(pairs);
    }
    // Two posts for three choices: the unbound network was reported and sent nothing.
    ASSERT_EQ(posts.size(), 2u);
    for (const auto& post : posts) {
        // The two networks take the text in different fields, so the field's name tells which post
        // this is and which suffix to expect. Text and suffix are joined by one space.
        if (const std::string* status = post.findString("status")) {
            EXPECT_EQ(*status, "今天天气好 #微博#");
        } else {
            EXPECT_EQ(*post.findString("description"), "今天天气好 —来自QuviMarsk");
        }
    }
    // Works on the message handed to the last sheet. Bit 64 has no suffix of its own and gets the
    // default; once that is removed, the text is returned without a trailing space.
    EXPECT_EQ(menu()->messageNeedSendWithSuffix(64), "今天天气好 —来自QuviMarsk");
    menu()->setDefaultSuffix(std::nullopt);
    EXPECT_EQ(menu()->messageNeedSendWithSuffix(64), "今天天气好");
}

TEST_F(ShareMenuTest, AFailedPostReachesTheFailureCallbackAndCancelCallsNothing) {
    base::Dictionary settings{{"PostMessageURL", std::string(kProvider) + "/sina/errors/too_many"}};
    // Written before `bind`, so that the client set up there already posts to the address at which
    // the provider answers with an error.
    writeSettings("SinaWeiBoClient", "SinaWeiBoClient", settings);
    bind("SinaWeiBoClient");
    menu()->setShareMessageMenuItems(1);
    // The success and not-authorised callbacks are null, so this test also relies on neither being
    // needed when the sheet is cancelled or the post fails.
    menu()->showShareMessageMenuAndSend("你好", nullptr, nullptr, hear("failed"));
    ASSERT_TRUE(ui::AlertDriver::tapButton("取消"));
    loop.settle();
    EXPECT_TRUE(events.empty());
    // Cancelling ended the first sheet, so the menu is shown again for the attempt that does send.
    menu()->showShareMessageMenuAndSend("你好", nullptr, nullptr, hear("failed"));
    ASSERT_TRUE(ui::AlertDriver::tapButton("分享到新浪微博"));
    ASSERT_TRUE(loop.runUntil([&] { return !events.empty(); }));
    // One entry with Sina's bit: the failure is reported once, and the cancelled sheet has added
    // nothing.
    EXPECT_EQ(events, std::vector<std::string>{"failed 1"});
}

}  // namespace
}  // namespace social_test
