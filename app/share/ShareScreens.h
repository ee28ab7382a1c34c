#pragma once

// Registers the makers of the sharing and community screens that others open
// by class name:
// - the vote screen "VoteidViewController" (property "voteId": show that
//   poll alone);
// - the account binding for sharing "SocialBandSettingViewController"
//   ("bCalledFromOtherModel": presented by another module, back dismisses;
//   "bCalledFromRegister": shown as a subview, back removes it; else pushed);
// - the share dialog "ShareDialogViewController" ("newsId", "newsTitle",
//   "shareType" for a news share; "clientName", "content" for a free text),
//   which no screen opens: it is reached by name only.
void registerShareScreens();
