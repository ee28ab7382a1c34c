// JSON reply → base::Value against the bare parser of the same library
// (nlohmann::json::parse into its own tree). The reply is a ~1 MB news list
// as the content platform sends it; each side parses it a few times per
// round and the rounds of the two interleave, on one core, each timed in
// processor time. Ends with:
//   bench json_to_value <Value median / nlohmann median> 1.5
#include <benchmark/benchmark.h>

#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/base/Format.h"
#include "platform/base/Json.h"
#include "bench/BenchKit.h"

namespace {

// Appends whole records until the text reaches targetBytes, so the reply ends up past the target
// by at most one record and the closing text. Each value comes from the record number i, so every
// run parses the same bytes.
std::string makeNewsReply(std::size_t targetBytes) {
    static const char* const titles[] = {
        "市政府召开新闻发布会通报近期重点工作进展情况",
        "地铁三号线二期工程今日正式开通运营",
        "本周末全市大部分地区有小到中雨，气温明显下降",
        "城市交通管理部门发布春节期间出行提示",
        "第十二届国际车展开幕，新能源汽车受关注",
        "多部门联合开展食品安全专项检查行动",
    };
    static const char* const sources[] = {"新闻综合频道", "城市晚报", "广播电台", "网络中心"};
    std::string out = R"({"errorCode":0,"errorMsg":"","data":{"dataList":[)";
    int i = 0;
    while (out.size() < targetBytes) {
        if (i) out.push_back(',');
        // Ids go up in steps of 7, so record 2 gets 1000014.
        int id = 1000000 + i * 7;
        // The arguments must stay in the order of the placeholders. The moduli keep the values
        // plausible: i = 53 gives a score of 3 / 10.0 + 0.25 = 0.55, and i % 28 + 1 gives days 1
        // to 28, which exist in every month.
        out += base::format(
            R"({"id":%d,"newsId":"n%d","title":"%@（%d）","shortTitle":"%@","url":"http://news.example.cn/content/2014/05/%d.html",)"
            R"("imgUrl":"http://img.example.cn/upload/%d_s.jpg","imgList":[{"url":"http://img.example.cn/upload/%d_1.jpg","width":640,"height":360},)"
            R"({"url":"http://img.example.cn/upload/%d_2.jpg","width":320,"height":180}],"commentNum":%d,"readNum":%d,"isTop":%@,)"
            R"("hasVideo":%@,"score":%.2f,"pubTime":"2014-05-%02d %02d:%02d:00","source":"%@","tags":["本地","民生","%d"],"type":%d})",
            id, id, titles[i % 6], i, sources[i % 4], id, id, id, id, i * 13 % 997, i * 131 % 99991, i % 17 == 0 ? "true" : "false",
            i % 5 == 0 ? "true" : "false", (i % 50) / 10.0 + 0.25, i % 28 + 1, i % 24, i % 60, sources[(i + 1) % 4], i % 100,
            i % 4);
        ++i;
    }
    out += R"(],"lastTime":"2014-05-28 12:30:00"}})";
    return out;
}

// The text is built on the first call and kept. main makes that call before the rounds, so
// building it is never timed.
const std::string& reply() {
    static const std::string text = makeNewsReply(1 << 20);
    return text;
}

constexpr int kParsesPerRound = 3;
constexpr int kRounds = 31;

// Each parsed value dies at the end of its loop pass, so the time covers freeing the tree as well
// as building it; parseWithNlohmann does the same. DoNotOptimize keeps the compiler from dropping
// the unused result.
double parseIntoValue() {
    const std::string& text = reply();
    return benchkit::cpuMilliseconds([&] {
        for (int i = 0; i < kParsesPerRound; ++i) {
            auto v = base::json::parse(text);
            benchmark::DoNotOptimize(v);
        }
    });
}

double parseWithNlohmann() {
    const std::string& text = reply();
    return benchkit::cpuMilliseconds([&] {
        for (int i = 0; i < kParsesPerRound; ++i) {
            auto j = nlohmann::json::parse(text);
            benchmark::DoNotOptimize(j);
        }
    });
}

}  // namespace

int main() {
    if (!benchkit::confineToOneCore()) std::fputs("json_to_value: running on every core\n", stderr);
    const std::string& text = reply();
    // One untimed parse on each side, so that the printed record counts show whether both read the
    // same list. A failed Value parse prints 0 records and then ends the run with 1.
    auto v = base::json::parse(text);
    auto j = nlohmann::json::parse(text);
    std::printf("reply: %zu bytes, %zu news records (Value) / %zu (nlohmann)\n", text.size(),
                v ? v->get("data").get("dataList").count() : 0, j["data"]["dataList"].size());
    if (!v) return 1;

    const benchkit::Comparison rounds = benchkit::compareInterleaved(kRounds, parseIntoValue, parseWithNlohmann);
    std::printf("json parse x%d: Value %.3f ms, nlohmann::json %.3f ms (medians of %d rounds)\n", kParsesPerRound,
                rounds.oursMedian(), rounds.bareMedian(), kRounds);
    benchkit::printSummary("json_to_value", rounds.ratio(), 1.5);
    return 0;
}
