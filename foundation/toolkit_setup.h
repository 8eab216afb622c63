// UseClassicScrollBars: how GTK draws the program's scroll bars.
//
// GTK 3's overlay scroll bars fade in and out on a timer of their own. When
// the toolkit port destroys a scrolled window (a dialog closing, a view
// replaced, a pop-up ended) while one of its bars is still fading, the timer
// goes on using the destroyed widget: GTK prints criticals
// ("gtk_widget_get_mapped: assertion 'GTK_IS_WIDGET (widget)' failed",
// "gdk_window_show_internal ...", "gtk_widget_set_opacity ...") and, now and
// then, the process ends with a segmentation fault inside that timer. Classic
// scroll bars have no such timer. A value the user put into the environment
// is kept.
//
// REQUIRES: called in main() before the toolkit starts (it reads the variable
// once, at its start-up).
// Thread: the main thread, before other threads exist.
#ifndef FOUNDATION_TOOLKIT_SETUP_H
#define FOUNDATION_TOOLKIT_SETUP_H

void UseClassicScrollBars();

#endif  // FOUNDATION_TOOLKIT_SETUP_H
