/*
 * Checks how an error record keeps a retry and a back action by name, with their arguments and a
 * weakly held target. The setters on a request make the record, and its can/perform pairs answer
 * according to what the target's action table holds when they are called. The sample screen writes
 * the arguments it receives into a vector owned by the test, which shows whether an action really
 * ran.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/network/RequestParameterModel.h"

namespace {

// A screen that answers "reload:" only.
std::shared_ptr<ActionTable> screenAnsweringReload(std::vector<base::Value>& calls) {
    auto screen = std::make_shared<ActionTable>();
    // The closure refers to the caller's vector, so that vector must outlive every call made
    // through the table.
    screen->addAction("reload:", [&calls](const base::Value& argument) { calls.push_back(argument); });
    return screen;
}

TEST(ErrorModelsTest, retry_and_back_are_performed_by_name_with_their_arguments_only_when_the_target_answers) {
    std::vector<base::Value> calls;
    auto screen = screenAnsweringReload(calls);
    RequestParameterModel request;
    // A back name is given here, so the refusals below come from the target lacking the action,
    // not from a missing name.
    request.setErrorRefreshSelect("reload:", base::Value("page 2"), "goBack:", base::Value(), screen);
    auto error = request.errorModel;
    ASSERT_TRUE(error);

    EXPECT_TRUE(error->canPerformRefresh());
    EXPECT_TRUE(error->performRefresh());
    EXPECT_EQ(calls, (std::vector<base::Value>{base::Value("page 2")}));

    EXPECT_FALSE(error->canPerformBack()) << "the target does not answer goBack:";
    EXPECT_FALSE(error->performBack());
    EXPECT_EQ(calls.size(), 1u);
}

TEST(ErrorModelsTest, an_absent_action_or_a_gone_target_does_nothing) {
    std::vector<base::Value> calls;
    RequestParameterModel request;
    {
        // The inner scope holds the screen's strong reference; on leaving it the table is
        // destroyed and the record's weak reference finds nothing.
        auto screen = screenAnsweringReload(calls);
        request.setErrorRefreshSelect("reload:", base::Value(), std::nullopt, base::Value(), screen);
        EXPECT_FALSE(request.errorModel->canPerformBack()) << "no back action: no back button";
    }
    EXPECT_FALSE(request.errorModel->performRefresh()) << "the screen has gone";
    EXPECT_TRUE(calls.empty());
}

TEST(ErrorModelsTest, a_second_setter_call_replaces_the_error_record) {
    std::vector<base::Value> calls;
    auto screen = screenAnsweringReload(calls);
    RequestParameterModel request;
    request.setErrorRefreshSelect("reload:", base::Value(1), std::nullopt, base::Value(), screen);
    // Holding the first record keeps its memory in use, so the new one cannot get the same address
    // and make the comparison below meaningless.
    auto first = request.errorModel;
    request.setErrorExecuteObj(screen);
    ASSERT_NE(request.errorModel, first);
    EXPECT_EQ(request.errorModel->executeObj.lock(), screen);
    // The new record starts without actions: the reload: name of the first call is not carried
    // over.
    EXPECT_FALSE(request.errorModel->refreshSelect.has_value());
    EXPECT_EQ(request.navType, 0);
    EXPECT_EQ(request.encryptType, 0);
}

TEST(ErrorModelsTest, cleaning_the_shared_record_leaves_every_field_absent) {
    std::vector<base::Value> calls;
    auto screen = screenAnsweringReload(calls);
    // The instance outlives this test, so values left in it would be seen by whoever asks for it
    // next.
    auto shared = ErrorParameterModel::getInstance();
    EXPECT_EQ(shared, ErrorParameterModel::getInstance());
    shared->refreshSelect = "reload:";
    shared->executeObj = screen;
    shared->refreshParameter = base::Value(3);
    shared->backSelect = "goBack:";
    shared->backParameter = base::Value(4);
    shared->cleanModelData();
    EXPECT_FALSE(shared->refreshSelect.has_value());
    // The screen is still alive here, so the empty lock comes from the cleaning and not from a
    // dead target.
    EXPECT_FALSE(shared->executeObj.lock());
    EXPECT_TRUE(shared->refreshParameter.isNull());
    EXPECT_FALSE(shared->backSelect.has_value());
    EXPECT_TRUE(shared->backParameter.isNull());
}

}  // namespace
