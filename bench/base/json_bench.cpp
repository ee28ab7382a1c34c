// JSON reply → base::Value against the bare parser of the same library
// (nlohmann::json::parse into its own tree). The reply is a ~1 MB news list
// as the content platform sends it. Ends with:
//   bench json_to_value <Value time / nlohmann time> 1.5
#include <benchmark/benchmark.h>

#include <cstdio>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/base/Format.h"
#include "platform/base/Json.h"
#include "bench/BenchKit.h"

namespace {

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
        int id = 1000000 + i * 7;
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

const std::string& reply() {
    static const std::string text = makeNewsReply(1 << 20);
    return text;
}

void BM_json_to_value(benchmark::State& state) {
    const std::string& text = reply();
    for (auto _ : state) {
        auto v = base::json::parse(text);
        if (!v) state.SkipWithError("parse failed");
        benchmark::DoNotOptimize(v);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void BM_nlohmann_parse(benchmark::State& state) {
    const std::string& text = reply();
    for (auto _ : state) {
        auto j = nlohmann::json::parse(text);
        benchmark::DoNotOptimize(j);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

BENCHMARK(BM_json_to_value)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_nlohmann_parse)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace

int main(int argc, char** argv) {
    const std::string& text = reply();
    auto v = base::json::parse(text);
    auto j = nlohmann::json::parse(text);
    std::printf("reply: %zu bytes, %zu news records (Value) / %zu (nlohmann)\n", text.size(),
                v ? v->get("data").get("dataList").count() : 0, j["data"]["dataList"].size());

    auto times = benchkit::runRegisteredBenchmarks(argc, argv);
    const double value = times["BM_json_to_value"];
    const double bare = times["BM_nlohmann_parse"];
    std::printf("json parse: Value %.3f ms, nlohmann::json %.3f ms\n", value, bare);
    benchkit::printSummary("json_to_value", benchkit::ratio(value, bare), 1.5);
    return 0;
}
