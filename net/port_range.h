#pragma once

namespace velluno {

// The TCP ports an address may name; port 0 names none.
inline constexpr int kLowestPort = 1;
inline constexpr int kHighestPort = 65535;

} // namespace velluno
