// The start-up choices: what start-up runs when "ShowSplash" is on and no file
// is named on the command line.
//
// RunStartupDialog shows the start-up dialog (startup_dialog.h) over the main
// frame and carries out its choice: New and Open become the main frame's menu
// commands, handed to it synchronously as if chosen from its menu; "Open last
// Photheca" opens "LastPhotheca" silently under a busy cursor when it is not
// empty; any other ending does nothing. The dialog object still exists while
// the command runs, so its help page stays on top of the help-page stack
// until the command ends.
//
// GUI thread only.
#ifndef APP_STARTUP_CHOICES_H
#define APP_STARTUP_CHOICES_H

class PhothecaApp;

void RunStartupDialog(PhothecaApp* app);

#endif  // APP_STARTUP_CHOICES_H
