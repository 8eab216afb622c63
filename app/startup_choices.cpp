// The start-up choices. See startup_choices.h.
#include "app/startup_choices.h"

void RunStartupDialog(PhothecaApp* /*app*/) {}
