#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>

namespace velluno::test_support {

// One direction of a slow link: bytes go out one after another at
// `bits_per_second`, and each arrives `delay` after it went out. Told when
// bytes came in, it says when their last byte reaches the far end.
class PacedDirection final {
public:
    using Clock = std::chrono::steady_clock;

    // Nothing goes out before `usable_from`: a new connection's first bytes
    // wait for its handshake.
    PacedDirection(std::chrono::nanoseconds delay, std::int64_t bits_per_second,
                   Clock::time_point usable_from = {});

    // `size` bytes that came in at `arrival` go out once the bytes before
    // them have gone, or at once when the link is idle; 0 bytes (the end of
    // the stream) arrive right after the bytes before them.
    Clock::time_point arrival_at_far_end(Clock::time_point arrival, std::size_t size);

private:
    std::chrono::nanoseconds m_delay;
    std::int64_t m_bits_per_second;
    // When the link has sent the bytes before.
    Clock::time_point m_free{};
};

} // namespace velluno::test_support
