#pragma once

#include <chrono>
#include <string>
#include <string_view>

namespace backend {

class Server;

// The broadcaster's programme lists for any day, as the live screens ask:
//   GET host.guide /api/program_list.php?channelid=…&time=yyyy-M-dd  the
//       channel's programmes of that day, [{"name","start_time","end_time"}]
//       ("yyyy-MM-dd HH:mm:ss"), from 06:00 to midnight: each live channel
//       its own day, any other a television ("tv…") or radio ("fm…") day;
//       a time that is no date gives []
//   GET host.new /Json?method=GetProgramList&startTime=yyyy-MM-dd HH:mm:ss
//       the day's schedule of the live channels, dated that day
class ProgrammeGuide {
public:
    static void install(Server& server);

    // The programme a channel's guide has on air at `now` in the service
    // city's time, with its start and end as "HH:MM" ("24:00" for
    // midnight). Before the day's first programme the channel is in its
    // overnight break (kOvernightName, "00:00" to the first start).
    struct OnAir {
        std::string name;
        std::string start;
        std::string end;
        bool operator==(const OnAir&) const = default;
    };
    static constexpr const char* kOvernightName = "夜间节目";
    static OnAir onAir(std::string_view channel, std::chrono::system_clock::time_point now);
};

}  // namespace backend
