// Command and window ids shared by the main frame and the child frames of
// every module. Ids of commands that only one frame knows live with that
// frame; the framework's own commands (new, open, print, help, about, copy,
// paste, ...) use the toolkit's symbolic stock ids (wxID_NEW, wxID_PASTE),
// whose numbers differ from older versions.
#ifndef APP_COMMAND_IDS_H
#define APP_COMMAND_IDS_H

enum {
    ID_DELETE_PHOTHECA = 3006,
    ID_PREFERENCES = 3096,
    ID_VISIT_WEBSITE = 3174,
    ID_ACQUIRE_IMAGE = 3297,
    ID_SELECT_SOURCE = 3298,
    ID_ACQUIRE_MENU = 3299,
    // The image-set frame's "Acquire Image(s) and Insert..."
    ID_ACQUIRE_AND_INSERT = 3300,
};

#endif  // APP_COMMAND_IDS_H
