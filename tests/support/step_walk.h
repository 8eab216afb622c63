// A walk of steps a user takes through windows that run their own loops (a
// modal dialog, GTK's chooser, GTK's box inside the chooser), run from a
// timer that fires in whichever loop runs: the walk handles no events
// itself, so every window gets its drawing and input from the program's and
// the toolkit's own loops, as it does for the user.
//
// Each step's action runs once the step before it is done; a step is done
// once its condition holds, checked at every tick. A condition that does
// not hold within the step's limit fails the test (the limit only bounds a
// fault; the walk never waits a guessed time) and ends the walk through its
// give-up action. When the walk ends, `ended` runs.
//
// Its input goes straight to the X server (XTest), as a user's devices send
// it: wxUIActionSimulator handles events itself after a move or a key,
// which would let a window draw that the loop running would not draw.
//
// GUI binaries only; main thread. The walk deletes itself once it has
// ended (Start makes it; it is not owned by the caller).
#ifndef TESTS_SUPPORT_STEP_WALK_H
#define TESTS_SUPPORT_STEP_WALK_H

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/timer.h>

#include <chrono>
#include <functional>
#include <list>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace lvtest {

// Input through the X server, sent and left to the loop that runs.
namespace xinput {
// The pointer to (`x`, `y`) on the screen.
void MoveTo(int x, int y);
// A left click where the pointer is.
void Click();
// The key of the X keysym `keysym` (0xff0d Return, 0xff57 End, 0xff08
// BackSpace, or a character's code), with Control held when `ctrl` and
// Shift when `shift`.
void Key(unsigned long keysym, bool ctrl = false, bool shift = false);
// The characters of `text` (printable ASCII), Shift held where the
// keyboard needs it.
void Text(const std::string& text);
// The X window with the keyboard focus (the server's answer); 0 for none.
unsigned long Focus();
// The top-level X windows (the root's children), lowest first, as the
// server stacks them.
std::vector<unsigned long> Stacking();
}  // namespace xinput

// The top-level GTK windows (GtkWindow pointers, as wxWindow::GetHandle
// gives them) that have drawn since they were last mapped, while the watch
// lives: GTK's "draw" signal emitted for them, a handler connected to each
// as it maps.
class DrawWatch {
public:
    DrawWatch();
    ~DrawWatch();
    DrawWatch(const DrawWatch&) = delete;
    DrawWatch& operator=(const DrawWatch&) = delete;
    bool Works() const;
    bool Drew(void* window) const;

private:
    struct Watched;
    static int OnMap(void* hint, unsigned count, const void* values, void* self);
    static int OnDraw(void* window, void* cairo, void* self);
    unsigned m_mapSignal = 0;
    unsigned long m_hook = 0;
    std::list<Watched>* m_watched;
    std::set<void*> m_drawn;
};

// The number of colours in the X window `xid` as the X server holds its
// pixels (xwd reads them; nothing is asked to draw), saved as the PNG
// `shot`; 0 when it could not be read. A window never drawn, or covered by
// a black one, holds one colour.
int ColoursHeld(unsigned long xid, const std::string& shot);

struct WalkStep {
    std::string what;                   // named in the failure
    std::function<void()> action;       // may be empty
    std::function<bool()> done;         // empty: done at once
    std::chrono::seconds limit{30};     // a fault's bound, not a wait
    std::function<void()> giveUp = {};  // runs when `done` never held
};

class StepWalk : public wxTimer {
public:
    static void Start(std::vector<WalkStep> steps, std::function<void()> ended = {}) {
        auto* walk = new StepWalk(std::move(steps), std::move(ended));
        walk->wxTimer::Start(10);
    }

private:
    StepWalk(std::vector<WalkStep> steps, std::function<void()> ended)
        : m_steps(std::move(steps)), m_ended(std::move(ended)) {}

    void Notify() override {
        // A step's action may run a loop of its own (a click that opens a
        // dialog): the ticks inside it wait.
        if (m_busy || m_over) return;
        m_busy = true;
        Tick();
        m_busy = false;
        if (m_over) {
            Stop();
            StepWalk* self = this;
            wxTheApp->CallAfter([self] { delete self; });
        }
    }

    void Tick() {
        for (;;) {
            if (m_next >= m_steps.size()) return End();
            WalkStep& step = m_steps[m_next];
            if (!m_started) {
                m_started = true;
                m_since = std::chrono::steady_clock::now();
                if (step.action) step.action();
                if (::testing::Test::HasFatalFailure()) return End();
            }
            if (step.done && !step.done()) {
                if (std::chrono::steady_clock::now() - m_since < step.limit) return;
                ADD_FAILURE() << "not done within " << step.limit.count() << " s: " << step.what;
                if (step.giveUp) step.giveUp();
                return End();
            }
            ++m_next;
            m_started = false;
        }
    }

    void End() {
        m_over = true;
        if (m_ended) m_ended();
    }

    std::vector<WalkStep> m_steps;
    std::function<void()> m_ended;
    size_t m_next = 0;
    bool m_started = false;
    bool m_busy = false;
    bool m_over = false;
    std::chrono::steady_clock::time_point m_since;
};

}  // namespace lvtest

#endif  // TESTS_SUPPORT_STEP_WALK_H
