// Parse and check a 1 MB reply, then fill 1 000 models through the field
// registry; against parsing and checking alone. Prints both times and the
// ratio as "bench model_fill RATIO 1.5" (filling may add at most 50 %).

#include <benchmark/benchmark.h>

#include <cstdio>
#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/network/ModelObject.h"
#include "platform/base/Format.h"
#include "platform/base/Json.h"
#include "bench/BenchKit.h"

namespace {

class BenchNewsModel : public ModelClass<BenchNewsModel, ModelObject> {
public:
    std::string id;
    std::string title;
    std::string summary;
    std::string content;
    std::string link;
    std::string img;
    std::string create_time;
    std::int32_t comment_count = 0;
    std::int32_t news_type = 0;
    float score = 0;
    bool is_top = false;
    base::Value tags;

    static void describeFields(ModelFieldList<BenchNewsModel>& f) {
        f.field("id", &BenchNewsModel::id);
        f.field("title", &BenchNewsModel::title);
        f.field("summary", &BenchNewsModel::summary);
        f.field("content", &BenchNewsModel::content);
        f.field("link", &BenchNewsModel::link);
        f.field("img", &BenchNewsModel::img);
        f.field("create_time", &BenchNewsModel::create_time);
        f.field("comment_count", &BenchNewsModel::comment_count);
        f.field("news_type", &BenchNewsModel::news_type);
        f.field("score", &BenchNewsModel::score);
        f.field("is_top", &BenchNewsModel::is_top);
        f.field("tags", &BenchNewsModel::tags);
    }
};

constexpr int kRecords = 1000;

// About 1 MB: 1 000 records of about 1 KB in the servers' envelope.
const std::string& reply() {
    static const std::string* text = [] {
        std::string body = R"({"errorCode":0,"errorMsg":"","data":{"lastTime":"2024-03-01 09:00:00","dataList":[)";
        const std::string paragraph(640, 'x');
        for (int i = 0; i < kRecords; ++i) {
            if (i > 0) body += ',';
            body += base::format(
                R"({"id":%d,"title":"城市新闻标题 %d","summary":"摘要文字，摘要文字，摘要文字","content":"%@",)"
                R"("link":"http://api.quvimarsk.test/news/detail?id=%d","img":"http://static.broadcaster.test/img/%d.jpg",)"
                R"("create_time":"2024-03-01 09:00:00","comment_count":"%d","news_type":1,"score":4.5,)"
                R"("is_top":false,"tags":["城市","交通"],"extra":null})",
                i, i, paragraph, i, i, i % 50);
        }
        body += "]}}";
        return new std::string(std::move(body));
    }();
    return *text;
}

// The reply check of the request operation: an envelope with code 0 and an
// empty or success message.
bool checkReply(const base::Value& value) {
    const base::Dictionary* envelope = value.asDictionary();
    if (envelope == nullptr || !envelope->contains("errorCode")) return true;
    const std::string* message = envelope->findString("errorMsg");
    return envelope->get("errorCode").intValue() == 0 && message && (message->empty() || *message == "获取成功");
}

void BM_parse_and_check(benchmark::State& state) {
    const std::string& text = reply();
    for (auto _ : state) {
        auto value = base::json::parse(text);
        bool ok = value && checkReply(*value);
        benchmark::DoNotOptimize(ok);
    }
}
BENCHMARK(BM_parse_and_check)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void BM_parse_check_and_fill(benchmark::State& state) {
    const std::string& text = reply();
    for (auto _ : state) {
        auto value = base::json::parse(text);
        bool ok = value && checkReply(*value);
        std::vector<std::shared_ptr<BenchNewsModel>> models;
        if (const base::Array* list = value->get("data").findArray("dataList")) {
            models.reserve(list->size());
            for (const base::Value& record : *list) {
                const base::Dictionary* fields = record.asDictionary();
                if (fields == nullptr) continue;
                auto model = BenchNewsModel::create();
                model->setModelFromJsonDictionary(*fields);
                models.push_back(std::move(model));
            }
        }
        benchmark::DoNotOptimize(ok);
        benchmark::DoNotOptimize(models.data());
    }
}
BENCHMARK(BM_parse_check_and_fill)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace

int main(int argc, char** argv) {
    auto parsed = base::json::parse(reply());
    std::printf("reply: %zu bytes, %zu records\n", reply().size(),
                parsed ? parsed->get("data").get("dataList").count() : 0);

    auto times = benchkit::runRegisteredBenchmarks(argc, argv);
    const double bare = times["BM_parse_and_check"];
    const double filled = times["BM_parse_check_and_fill"];
    std::printf("parse and check %.3f ms; with 1000 models filled %.3f ms\n", bare, filled);
    benchkit::printSummary("model_fill", benchkit::ratio(filled, bare), 1.5);
    return 0;
}
