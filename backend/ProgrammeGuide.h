#pragma once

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
};

}  // namespace backend
