#pragma once

// Puts the subject and activities screens into the kit's screen table:
//   "SubjectListViewController"  {"subject": a Subject record, or a
//                                dictionary of "subjectId", "title", "link"};
//                                the maker loads it
//   "SubjectNewsViewController"  the subjects list ("活动")
//   "QVHuoDongViewController"    the activities list
void registerSubjectScreens();
