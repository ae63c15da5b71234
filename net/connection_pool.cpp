#include "net/connection_pool.h"

#include <new>
#include <utility>

namespace velluno {

MultiLease::MultiLease(ConnectionPool& pool, MultiHandle multi)
    : m_pool(&pool), m_multi(std::move(multi)) {}

MultiLease::~MultiLease() {
    if (m_multi) {
        m_pool->give_back(std::move(m_multi));
    }
}

MultiLease ConnectionPool::borrow() {
    MultiHandle idle = take_idle();
    return MultiLease(*this, idle ? std::move(idle) : MultiHandle(curl_multi_init()));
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
