// Filling 1 000 reply models (shared objects of a ModelObject class) from a
// parsed 1 MB reply through the declarative field registry, against the same
// fields of the same parsed Value assigned by hand, with the same
// conversions, into plain structs. The reply is parsed once, outside the
// timing; the rounds of the two sides interleave, on one core, each timed
// in processor time. Ends with
// "bench model_fill RATIO 1.5": the ratio of the median times.

#include <benchmark/benchmark.h>

#include <cstdio>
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

// The same record as a plain struct, filled by hand.
struct PlainNews {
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
};

// What the registry does for each kind of field: a text field takes text or
// a number's text form, a number field a number or numeric text; null and
// missing values leave the field alone.
const base::Value* present(const base::Dictionary& record, const char* key) {
    const base::Value* value = record.find(key);
    return value == nullptr || value->isNull() ? nullptr : value;
}

void assignText(std::string& field, const base::Dictionary& record, const char* key) {
    const base::Value* value = present(record, key);
    if (value == nullptr) return;
    if (const std::string* text = value->asString()) field = *text;
    else if (value->isNumber()) field = value->description();
}

bool isScalar(const base::Value& value) { return value.isNumber() || value.isString(); }

void assignInt(std::int32_t& field, const base::Dictionary& record, const char* key) {
    const base::Value* value = present(record, key);
    if (value != nullptr && isScalar(*value)) field = value->intValue();
}

std::shared_ptr<PlainNews> fillByHand(const base::Dictionary& record) {
    auto news = std::make_shared<PlainNews>();
    assignText(news->id, record, "id");
    assignText(news->title, record, "title");
    assignText(news->summary, record, "summary");
    assignText(news->content, record, "content");
    assignText(news->link, record, "link");
    assignText(news->img, record, "img");
    assignText(news->create_time, record, "create_time");
    assignInt(news->comment_count, record, "comment_count");
    assignInt(news->news_type, record, "news_type");
    if (const base::Value* score = present(record, "score"); score && isScalar(*score)) news->score = score->floatValue();
    if (const base::Value* top = present(record, "is_top"); top && isScalar(*top)) news->is_top = top->boolValue();
    if (const base::Value* tags = present(record, "tags")) news->tags = *tags;
    return news;
}

// Each side fills every record of the reply this many times per round, so a
// round lasts milliseconds.
constexpr int kFillsPerRound = 5;
constexpr int kRounds = 41;

template <class Model, class Fill>
double fillRound(const base::Array& records, Fill fill) {
    return benchkit::cpuMilliseconds([&] {
        for (int pass = 0; pass < kFillsPerRound; ++pass) {
            std::vector<std::shared_ptr<Model>> models;
            models.reserve(records.size());
            for (const base::Value& record : records) {
                if (const base::Dictionary* fields = record.asDictionary()) models.push_back(fill(*fields));
            }
            benchmark::DoNotOptimize(models.data());
            benchmark::ClobberMemory();
        }
    });
}

double fillThroughRegistry(const base::Array& records) {
    return fillRound<BenchNewsModel>(records, [](const base::Dictionary& fields) {
        auto model = BenchNewsModel::create();
        model->setModelFromJsonDictionary(fields);
        return model;
    });
}

double fillPlainStructs(const base::Array& records) { return fillRound<PlainNews>(records, fillByHand); }

}  // namespace

int main() {
    if (!benchkit::confineToOneCore()) std::fputs("model_fill: running on every core\n", stderr);
    auto parsed = base::json::parse(reply());
    const base::Array* records = parsed ? parsed->get("data").findArray("dataList") : nullptr;
    if (records == nullptr) {
        std::fprintf(stderr, "model_fill: the reply has no record list\n");
        return 1;
    }
    std::printf("reply: %zu bytes, %zu records\n", reply().size(), records->size());
    fillThroughRegistry(*records);  // builds the key list, warms the allocator
    fillPlainStructs(*records);
    const benchkit::Comparison rounds = benchkit::compareInterleaved(
        kRounds, [&] { return fillThroughRegistry(*records); }, [&] { return fillPlainStructs(*records); });
    std::printf("%zu models filled %d times: field registry %.3f ms, by hand into plain structs %.3f ms "
                "(medians of %d rounds)\n",
                records->size(), kFillsPerRound, rounds.oursMedian(), rounds.bareMedian(), kRounds);
    benchkit::printSummary("model_fill", rounds.ratio(), 1.5);
    return 0;
}
