// Deferred cancellation for scanner threads. See scanner_threads.h.
#include "intake/acquire/scanner_threads.h"

#include <cerrno>
#include <dlfcn.h>
#include <pthread.h>

// Wraps pthread_setcanceltype for the whole program: the next definition is looked up once,
// asynchronous requests reach it as deferred, and a second function compares addresses to tell
// whether run-time lookups find this wrapper.
extern "C" int pthread_setcanceltype(int type, int* oldtype) {
    using SetCancelType = int (*)(int, int*);
    static const auto next =
        reinterpret_cast<SetCancelType>(dlsym(RTLD_NEXT, "pthread_setcanceltype"));
    if (next == nullptr) return ENOSYS;
    return next(type == PTHREAD_CANCEL_ASYNCHRONOUS ? PTHREAD_CANCEL_DEFERRED : type, oldtype);
}

bool ScannerThreadsCancelSafely() {
    return dlsym(RTLD_DEFAULT, "pthread_setcanceltype") ==
           reinterpret_cast<void*>(&pthread_setcanceltype);
}
