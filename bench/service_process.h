#pragma once

// The stand-in service as a process of its own on a free loopback port, for
// the benchmarks that drive the windows against it, so that its work and
// memory are not counted as the program's.

#include "net/service_hosts.h"

#include <string>
#include <sys/types.h>
#include <vector>

namespace velluno::bench {

// Starts `arguments` (the program first); its standard output goes to
// `output`, or nowhere when it is -1.
pid_t spawn(const std::vector<std::string>& arguments, int output = -1);

class ServiceProcess final {
public:
    // `program` is the path of velluno-demo-service; returns once it answers.
    explicit ServiceProcess(const std::string& program);
    ~ServiceProcess();
    ServiceProcess(const ServiceProcess&) = delete;
    ServiceProcess& operator=(const ServiceProcess&) = delete;

    std::string host() const { return "127.0.0.1:" + std::to_string(m_port); }
    ServiceHosts hosts() const { return ServiceHosts{host(), host()}; }

private:
    bool answers() const;

    int m_port;
    pid_t m_pid;
};

} // namespace velluno::bench
