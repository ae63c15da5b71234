#pragma once

#include <curl/curl.h>
#include <memory>
#include <mutex>
#include <vector>

namespace velluno {

struct MultiHandleDeleter {
    void operator()(CURLM* multi) const { curl_multi_cleanup(multi); }
};
using MultiHandle = std::unique_ptr<CURLM, MultiHandleDeleter>;

class ConnectionPool;

// A multi handle lent to one exchange while the lease lives, with the
// connections that the exchanges before it left open; empty when none could
// be made. Ending the lease gives the handle back to its pool.
class MultiLease final {
public:
    MultiLease() = default;
    MultiLease(ConnectionPool& pool, MultiHandle multi);
    ~MultiLease();
    MultiLease(const MultiLease&) = delete;
    MultiLease& operator=(const MultiLease&) = delete;

    CURLM* get() const { return m_multi.get(); }
    explicit operator bool() const { return m_multi != nullptr; }

private:
    ConnectionPool* m_pool = nullptr;
    MultiHandle m_multi;
};

// The multi handles that keep the connections exchanges leave open. libcurl
// keeps a connection in the multi handle that ran its exchange, and a multi
// handle may serve one thread at a time; so an exchange borrows a handle that
// no other exchange holds, and a handle passes from one thread to another
// only through this pool's lock. The handle given back last is lent first, so
// that an exchange following another to the same host reuses its connection.
// The pool holds as many handles as exchanges ever ran at once.
class ConnectionPool final {
public:
    ConnectionPool() = default;
    // Closes the idle handles and their connections; every lease has ended.
    ~ConnectionPool() = default;
    ConnectionPool(const ConnectionPool&) = delete;
    ConnectionPool& operator=(const ConnectionPool&) = delete;

    // The handle given back last, or a new one when none is idle; empty when
    // no handle that a stop can wake can be made, and the next borrow tries
    // again.
    MultiLease borrow();

private:
    friend class MultiLease;

    MultiHandle take_idle();
    void give_back(MultiHandle multi) noexcept;

    std::mutex m_mutex;
    std::vector<MultiHandle> m_idle; // the one given back last at the end
};

} // namespace velluno
