#include "net/fetch_url_bytes.h"
#include "net/transfer_bounds.h"
#include "net/web_request.h"

#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <httplib.h>
#include <memory>
#include <openssl/pem.h>
#include <string>
#include <thread>

namespace velluno {
namespace {

using namespace std::chrono_literals;

// A self-signed certificate for 127.0.0.1 that no trust store holds.
constexpr char kCertificate[] = R"(-----BEGIN CERTIFICATE-----
MIIBkDCCATagAwIBAgIUKWWRbzLpYsmfy+vPVEE+Jg/IH8kwCgYIKoZIzj0EAwIw
FDESMBAGA1UEAwwJMTI3LjAuMC4xMCAXDTI2MTIxMTExMjAzMVoYDzIxMjYxMTE3
MTEyMDMxWjAUMRIwEAYDVQQDDAkxMjcuMC4wLjEwWTATBgcqhkjOPQIBBggqhkjO
PQMBBwNCAARQaWwN1Nac84KdQDS9XnjAKJofJ4DbXiMehkEx8u/dM34GijdlGEwW
iIWPn3iU3A5NSNUxP7WnopNW031G7lIRo2QwYjAdBgNVHQ4EFgQU9M3jMRrvOOpe
6Z7h3Hn+pId40kowHwYDVR0jBBgwFoAU9M3jMRrvOOpe6Z7h3Hn+pId40kowDwYD
VR0TAQH/BAUwAwEB/zAPBgNVHREECDAGhwR/AAABMAoGCCqGSM49BAMCA0gAMEUC
IB/QSrHM/isnPFhmIzWbz8pUvWJnnmEs7oilL1fQGPuSAiEA00uj3xRBrI0IhQAn
4iZ8uDdDnbGfzag1Y4k/JMyLh+0=
-----END CERTIFICATE-----
)";

constexpr char kPrivateKey[] = R"(-----BEGIN PRIVATE KEY-----
MIGHAgEAMBMGByqGSM49AgEGCCqGSM49AwEHBG0wawIBAQQg549XVYmAfVnM7tKM
hTAk4s8ai9iHxUwkQdXxg7B52VOhRANCAARQaWwN1Nac84KdQDS9XnjAKJofJ4Db
XiMehkEx8u/dM34GijdlGEwWiIWPn3iU3A5NSNUxP7WnopNW031G7lIR
-----END PRIVATE KEY-----
)";

struct BioDeleter {
    void operator()(BIO* bio) const { BIO_free(bio); }
};
struct CertificateDeleter {
    void operator()(X509* certificate) const { X509_free(certificate); }
};
struct KeyDeleter {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};

std::unique_ptr<BIO, BioDeleter> pem(const char* text) {
    return std::unique_ptr<BIO, BioDeleter>(BIO_new_mem_buf(text, -1));
}

// An HTTPS server on loopback that counts the requests that reach it.
class UntrustedTlsServer final {
public:
    UntrustedTlsServer() : m_server(certificate().get(), key().get()) {
        m_server.Get(".*", [this](const httplib::Request&, httplib::Response& response) {
            ++m_handled;
            response.set_content("secret", "text/plain");
        });
        m_port = m_server.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
    }

    ~UntrustedTlsServer() {
        m_server.stop();
        m_thread.join();
    }

    UntrustedTlsServer(const UntrustedTlsServer&) = delete;
    UntrustedTlsServer& operator=(const UntrustedTlsServer&) = delete;

    bool valid() { return m_server.is_valid() && m_port > 0; }
    std::string url() const { return "https://127.0.0.1:" + std::to_string(m_port) + "/a"; }
    int handled() const { return m_handled; }

private:
    static std::unique_ptr<X509, CertificateDeleter> certificate() {
        return std::unique_ptr<X509, CertificateDeleter>(
            PEM_read_bio_X509(pem(kCertificate).get(), nullptr, nullptr, nullptr));
    }

    static std::unique_ptr<EVP_PKEY, KeyDeleter> key() {
        return std::unique_ptr<EVP_PKEY, KeyDeleter>(
            PEM_read_bio_PrivateKey(pem(kPrivateKey).get(), nullptr, nullptr, nullptr));
    }

    httplib::SSLServer m_server;
    int m_port = 0;
    std::atomic<int> m_handled{0};
    std::thread m_thread;
};

TEST(TlsVerification, AnUntrustedCertificateStopsTheExchange) {
    const ScopedTransferBounds bounds({.connect_timeout = 5s, .total_timeout = 10s});
    UntrustedTlsServer server;
    ASSERT_TRUE(server.valid());
    Text raw_headers = "stale";
    WebRequestOptions options;
    options.raw_headers = &raw_headers;
    EXPECT_TRUE(web_request(server.url(), options).empty());
    EXPECT_EQ(raw_headers, "");
    EXPECT_TRUE(fetch_url_bytes(server.url()).empty());
    EXPECT_EQ(server.handled(), 0);
}

} // namespace
} // namespace velluno
