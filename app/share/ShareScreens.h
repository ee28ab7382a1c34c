#pragma once

// Registers the makers of the sharing and community screens that others open
// by class name: the vote screen "VoteidViewController" (property
// "voteId": show that poll alone).
void registerShareScreens();
