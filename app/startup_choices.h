// The start-up choices: what start-up runs when "ShowSplash" is on and no file
// is named on the command line.
//
// The start-up dialog is not built yet; until it is, RunStartupDialog shows
// nothing and the program starts with an empty main frame.
#ifndef APP_STARTUP_CHOICES_H
#define APP_STARTUP_CHOICES_H

class PhothecaApp;

void RunStartupDialog(PhothecaApp* app);

#endif  // APP_STARTUP_CHOICES_H
