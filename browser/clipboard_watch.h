// What the clipboard offers the paste commands of the image-set frames,
// learnt without waiting: the toolkit's notice that the clipboard changed
// owner (GTK's "owner-change" of the CLIPBOARD selection) starts an
// asynchronous question for its formats, and the frames' update-UI reads the
// last answer. A synchronous question runs a loop of its own until the
// answer comes; run from update-UI while a modal toolkit box was up (the
// file chooser's error box), that loop kept the box from its events and the
// program hung.
//
// Thread: GUI thread only.
#ifndef BROWSER_CLIPBOARD_WATCH_H
#define BROWSER_CLIPBOARD_WATCH_H

#include "browser/frame_command_state.h"

// The last answer for `need` (false until the first answer has come); the
// first call starts the watch and asks.
bool ClipboardWatchOffers(ClipboardNeed need);

#endif  // BROWSER_CLIPBOARD_WATCH_H
