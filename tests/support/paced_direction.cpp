/*
 * Times one paced link direction: m_free is when sending ends, each call queues its bytes behind
 * the bytes of earlier calls, and the fixed delay comes after sending.
 */
#include "tests/support/paced_direction.h"

#include <algorithm>

namespace velluno::test_support {

namespace {

constexpr std::int64_t kBitsPerByte = 8;
constexpr std::int64_t kNanosPerSecond = 1'000'000'000;

} // namespace

PacedDirection::PacedDirection(std::chrono::nanoseconds delay, std::int64_t bits_per_second,
                               Clock::time_point usable_from)
    : m_delay(delay), m_bits_per_second(std::max<std::int64_t>(bits_per_second, 1)),
      m_free(usable_from) {}

PacedDirection::Clock::time_point PacedDirection::arrival_at_far_end(Clock::time_point arrival,
                                                                     std::size_t size) {
    const std::int64_t bits = static_cast<std::int64_t>(size) * kBitsPerByte;
    // Truncating integer nanoseconds: 1000 bytes at 8000 bits per second is 8000 bits, and 8000 *
    // 1e9 / 8000 gives one second.
    const std::chrono::nanoseconds sending(bits * kNanosPerSecond / m_bits_per_second);
    m_free = std::max(arrival, m_free) + sending;
    return m_free + m_delay;
}

} // namespace velluno::test_support
