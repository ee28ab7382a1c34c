#pragma once

// The programme screens other libraries open by class name through the
// kit's screen table:
// - "QVLiveDetailViewController": "program" (a dictionary of the
//   programme's fields: "programId", "programScheduleId", "channelName",
//   "title", "startDate", "startTime", "endDate", "endTime"), "detailType"
//   (0 schedule, 1 column, 2 followed column, 3 home advert);
// - "QVLiveMainViewController": the programme tabs (no properties).
void registerProgrammeScreens();
