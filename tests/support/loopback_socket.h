#pragma once

namespace velluno::test_support {

// A TCP socket bound to a free loopback port, the port through `port`; -1
// when no socket could be bound. The caller listens on it and closes it.
int bind_loopback_socket(int& port);

// A loopback port no one holds now, for a server the test starts that binds
// it itself; 0 when none could be found.
int free_loopback_port();

} // namespace velluno::test_support
