#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace velluno::test_support {

// A server's certificate and its private key, as PEM files.
struct ServerCertificate {
    std::filesystem::path certificate;
    std::filesystem::path key;
};

// A throwaway certificate authority: its certificate, and a server
// certificate it signed for 127.0.0.1 and localhost.
struct TestAuthority {
    std::filesystem::path certificate;
    ServerCertificate server;
};

// Makes the authority `name` with the openssl program in `folder` (its files
// start with `name`), valid for two days; nullopt when openssl failed.
std::optional<TestAuthority> make_test_authority(const std::filesystem::path& folder,
                                                 std::string_view name);

} // namespace velluno::test_support
