#pragma once

#include "tests/support/test_authority.h"

#include <string>

namespace velluno::test_support {

// The system's trust file, which libcurl (OpenSSL) and GStreamer's web
// source (GnuTLS, through glib-networking) read the trusted authorities from.
inline constexpr auto kSystemTrustFile = "/etc/ssl/certs/ca-certificates.crt";

// What the tests of a process started by run_with_test_authority_trusted find.
struct NamespaceTrust {
    // Why the test authority cannot be trusted on this machine (not root, or
    // no mount namespaces allowed); empty when it is trusted.
    std::string not_allowed;
    // What went wrong making or trusting it where it could have been; empty
    // when nothing did.
    std::string failure;
    // Signed by the authority the trust file holds in the namespace.
    ServerCertificate trusted;
    // Signed by another throwaway authority that no trust file holds.
    ServerCertificate untrusted;
};

const NamespaceTrust& namespace_trust();

// Runs `tests` in a child process inside a private mount namespace, where the
// system's authorities together with a throwaway test authority are
// bind-mounted over kSystemTrustFile: every library in the child trusts the
// test authority, and the machine's trust file stays as it is, which is
// checked once the child ended. Called first in main, before anything starts
// a thread: the tests go on in a forked copy of this process. Returns the
// tests' exit status, or 1 when the machine's trust file changed.
int run_with_test_authority_trusted(int argc, char* argv[], int (*tests)(int, char*[]));

} // namespace velluno::test_support
