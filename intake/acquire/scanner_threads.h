// Scanner threads that can always be ended.
//
// SANE's thread helper (sanei_thread, built on POSIX threads in Debian's
// libsane) runs a backend's reader thread with asynchronous cancellation and
// cancels it at the end of every scan, on success, error or cancel. A cancel
// that lands while the reader is inside malloc or free ends the thread with
// the allocator's lock held; its own exit then waits for that lock, and the
// scan's sane_read or sane_cancel waits for the thread: the scan never ends
// and closing the source's window hangs the program.
//
// This file defines pthread_setcanceltype in the program, exported from the
// executable (the intake target's link interface carries the option), so the
// backends, loaded later at run time, bind to it: a request for asynchronous
// cancellation becomes deferred. The reader threads then end at their next
// cancellation point (their pipe write or read delay), or finish on their
// own when they were done already, and the wait for them returns. Nothing
// else in the program asks for asynchronous cancellation.
#ifndef INTAKE_ACQUIRE_SCANNER_THREADS_H
#define INTAKE_ACQUIRE_SCANNER_THREADS_H

// True when the definition above is the one libraries loaded at run time
// see: the executable exports it.
bool ScannerThreadsCancelSafely();

#endif  // INTAKE_ACQUIRE_SCANNER_THREADS_H
