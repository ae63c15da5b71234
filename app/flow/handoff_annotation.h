#pragma once

// ThreadSanitizer cannot see Qt's hand-offs between the window thread and the
// workers: Qt's thread pool and event queue are not built with it, so the
// locks that order one thread's writes before the other's reads are invisible
// and every hand-off would be reported as a race. These tell it of that order
// directly: release on the sending thread once what it hands over is made,
// acquire on the receiving thread before any of it is read. In other builds
// they are nothing.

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

// A job handed to a worker is read through its own captures, so the worker
// cannot name the job before it has acquired it: both sides use this one
// address instead.
inline const void* job_handoff_address() {
    static const char address = 0;
    return &address;
}

} // namespace velluno
