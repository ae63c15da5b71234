#pragma once

// ThreadSanitizer cannot see Qt's queued hand-off from a worker to the window
// thread: Qt's event queue is not built with it, so the lock that orders the
// worker's writes before the window thread's reads is invisible and every
// result would be reported as a race. These tell it of that order directly:
// release on the worker once the result is made, acquire on the window thread
// before it is read. In other builds they are nothing.

#if defined(__SANITIZE_THREAD__)
#define VELLUNO_THREAD_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define VELLUNO_THREAD_SANITIZER 1
#endif
#endif

#if defined(VELLUNO_THREAD_SANITIZER)
extern "C" void __tsan_acquire(void* address);
extern "C" void __tsan_release(void* address);
#endif

namespace velluno {

inline void annotate_handoff_release([[maybe_unused]] const void* address) {
#if defined(VELLUNO_THREAD_SANITIZER)
    __tsan_release(const_cast<void*>(address));
#endif
}

inline void annotate_handoff_acquire([[maybe_unused]] const void* address) {
#if defined(VELLUNO_THREAD_SANITIZER)
    __tsan_acquire(const_cast<void*>(address));
#endif
}

} // namespace velluno
