// How GTK is set up before it starts.
//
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
// DrawInTheScreensDefaultVisual: which X visual GTK's windows are made with.
//
// Where the X server offers OpenGL, GDK makes every window with a visual of
// its choosing that suits OpenGL rather than the screen's default one. The X
// server (seen with X.Org 21.1 under Xvfb) then loses everything drawn into
// a top-level window of such a visual that stands over another one reaching
// beyond the window beneath it: GTK's error box over a chooser that reaches
// past the main window, a box over the full-screen slide show, read back as
// nothing but black. The program draws nothing with OpenGL, so GDK is told
// to leave it alone and use the default visual. A value the user put into
// the environment is kept.
//
// Both settings are the program's own: the programs it starts (the outside
// editor and viewer, the help viewer, the default application and browser)
// get the environment the user started the program with. Each call remembers
// whether it put its variable in itself (a value the user set is the user's);
// ProgramsOwnVariables names those, and UsersEnvironmentScope takes them out
// of the process's environment for a start that takes no environment of its
// own.
//
// REQUIRES: both called in main() before the toolkit starts (it reads the
// variables once, at its start-up).
// Thread: the main thread, before other threads exist; the other calls on
// the main thread.
#ifndef FOUNDATION_TOOLKIT_SETUP_H
#define FOUNDATION_TOOLKIT_SETUP_H

#include <string>
#include <utility>
#include <vector>

void UseClassicScrollBars();
void DrawInTheScreensDefaultVisual();

// The variables the two calls above put into the environment themselves.
const std::vector<std::string>& ProgramsOwnVariables();

// While it lives, the variables the two calls above put in are out of the
// process's environment (GTK reads its classic-scroll-bar setting again as
// windows are made, so the program keeps them otherwise). Meant for one
// call that starts a program, and nothing else, inside its scope.
class UsersEnvironmentScope {
public:
    UsersEnvironmentScope();
    ~UsersEnvironmentScope();
    UsersEnvironmentScope(const UsersEnvironmentScope&) = delete;
    UsersEnvironmentScope& operator=(const UsersEnvironmentScope&) = delete;

private:
    std::vector<std::pair<std::string, std::string>> m_taken;  // name, value
};

#endif  // FOUNDATION_TOOLKIT_SETUP_H
