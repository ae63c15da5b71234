#include "net/connection_pool.h"

#include <new>
#include <utility>

namespace velluno {
namespace {

// A new multi handle whose wait a stop can wake; none when libcurl cannot make
// one. Out of file descriptors, libcurl makes the handle without its wake-up;
// an exchange on it could not be stopped at once, so it is let go. Trying the
// wake-up leaves it pending, which costs the first wait on the handle a turn.
MultiHandle new_wakeable_multi_handle() {
    MultiHandle multi(curl_multi_init());
    if (multi && curl_multi_wakeup(multi.get()) != CURLM_OK) {
        return nullptr;
    }
    return multi;
}

} // namespace

MultiLease::MultiLease(ConnectionPool& pool, MultiHandle multi)
    : m_pool(&pool), m_multi(std::move(multi)) {}

MultiLease::~MultiLease() {
    if (m_multi) {
        m_pool->give_back(std::move(m_multi));
    }
}

MultiLease ConnectionPool::borrow() {
    MultiHandle idle = take_idle();
    return MultiLease(*this, idle ? std::move(idle) : new_wakeable_multi_handle());
}

MultiHandle ConnectionPool::take_idle() {
    const std::lock_guard lock(m_mutex);
    if (m_idle.empty()) {
        return nullptr;
    }
    MultiHandle last = std::move(m_idle.back());
    m_idle.pop_back();
    return last;
}

void ConnectionPool::give_back(MultiHandle multi) noexcept {
    const std::lock_guard lock(m_mutex);
    try {
        m_idle.push_back(std::move(multi));
    } catch (const std::bad_alloc&) {
        // Without room to keep it, the handle closes with its connections.
    }
}

} // namespace velluno
