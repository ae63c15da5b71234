#include "net/curl_runtime.h"

#include <array>
#include <initializer_list>
#include <memory>
#include <mutex>

namespace velluno {
namespace {

constexpr char kNoCookieFile[] = "";
constexpr char kAllCookies[] = "ALL";

// One libcurl share with a lock per kind of data it holds: requests may run
// on several threads at once, and libcurl asks for the lock of each kind
// before it touches the shared data.
class CurlShare final {
public:
    explicit CurlShare(std::initializer_list<curl_lock_data> shared) : m_share(curl_share_init()) {
        if (m_share == nullptr) {
            return;
        }
        bool configured =
            curl_share_setopt(m_share, CURLSHOPT_LOCKFUNC, &CurlShare::lock) == CURLSHE_OK &&
            curl_share_setopt(m_share, CURLSHOPT_UNLOCKFUNC, &CurlShare::unlock) == CURLSHE_OK &&
            curl_share_setopt(m_share, CURLSHOPT_USERDATA, this) == CURLSHE_OK;
        for (const curl_lock_data data : shared) {
            configured =
                configured && curl_share_setopt(m_share, CURLSHOPT_SHARE, data) == CURLSHE_OK;
        }
        if (!configured) {
            curl_share_cleanup(m_share);
            m_share = nullptr;
        }
    }
    ~CurlShare() {
        if (m_share != nullptr) {
            curl_share_cleanup(m_share);
        }
    }
    CurlShare(const CurlShare&) = delete;
    CurlShare& operator=(const CurlShare&) = delete;

    CURLSH* get() const { return m_share; }

private:
    static void lock(CURL*, curl_lock_data data, curl_lock_access, void* user) {
        static_cast<CurlShare*>(user)->m_locks[data].lock();
    }

    static void unlock(CURL*, curl_lock_data data, void* user) {
        static_cast<CurlShare*>(user)->m_locks[data].unlock();
    }

    // The locks come first: the share is cleaned up, and may still call
    // them, before they go.
    std::array<std::mutex, CURL_LOCK_DATA_LAST> m_locks;
    CURLSH* m_share = nullptr;
};

// libcurl's process-wide setup, the share that holds the process's cookie
// store, for the requests that let libcurl keep their cookies, and the pool of
// multi handles that keep the connections requests leave open, so that the
// next request to the same host skips the connect (and on https the
// handshake). Connections are never shared between threads that run at once:
// libcurl does not support sharing them so. Created on first use (thread-safe
// as a function-local static) and released when the process ends.
class CurlRuntime final {
public:
    static CurlRuntime& instance() {
        static CurlRuntime runtime;
        return runtime;
    }

    bool ready() const { return m_initialised && m_store->get() != nullptr; }
    CURLSH* store_share() const { return m_store->get(); }
    ConnectionPool& connections() const { return *m_connections; }

    CurlRuntime(const CurlRuntime&) = delete;
    CurlRuntime& operator=(const CurlRuntime&) = delete;

private:
    CurlRuntime() : m_initialised(curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK) {
        if (m_initialised) {
            m_store = std::make_unique<CurlShare>(
                std::initializer_list<curl_lock_data>{CURL_LOCK_DATA_COOKIE});
            m_connections = std::make_unique<ConnectionPool>();
        }
    }

    ~CurlRuntime() {
        // The multi handles close their connections, and the share lets go
        // of the cookies, while libcurl is still set up.
        m_connections.reset();
        m_store.reset();
        if (m_initialised) {
            curl_global_cleanup();
        }
    }

    bool m_initialised = false;
    std::unique_ptr<CurlShare> m_store;
    std::unique_ptr<ConnectionPool> m_connections;
};

} // namespace

EasyHandle make_easy_handle() {
    return CurlRuntime::instance().ready() ? EasyHandle(curl_easy_init()) : nullptr;
}

MultiLease borrow_multi_handle() {
    CurlRuntime& runtime = CurlRuntime::instance();
    return runtime.ready() ? runtime.connections().borrow() : MultiLease();
}

bool use_shared_cookie_store(CURL* handle) {
    // The share holds the cookies; the empty cookie file switches the
    // handle's cookie engine on without reading any file.
    return set_option(handle, CURLOPT_SHARE, CurlRuntime::instance().store_share()) &&
           set_option(handle, CURLOPT_COOKIEFILE, kNoCookieFile);
}

bool clear_shared_cookie_store() {
    // A handle attached to the share reaches the store it holds.
    const EasyHandle handle = make_easy_handle();
    return handle && use_shared_cookie_store(handle.get()) &&
           set_option(handle.get(), CURLOPT_COOKIELIST, kAllCookies);
}

bool append_header(HeaderList& list, const std::string& line) {
    curl_slist* grown = curl_slist_append(list.get(), line.c_str());
    if (grown == nullptr) {
        return false;
    }
    if (!list) {
        list.reset(grown); // a list keeps its first node as its head
    }
    return true;
}

} // namespace velluno
