#pragma once

namespace velluno {

// The exit status of a start where no display could be opened.
inline constexpr int kNoDisplayExitStatus = 1;

// Watches the application open its display while it lives; made just before
// the QApplication. Where no display can be opened, Qt would print its reasons
// and abort; instead the program says so in one line on standard error and
// ends with kNoDisplayExitStatus. Qt's messages meanwhile are held back, and
// go out as usual once the display is open, when the watch ends.
class DisplayOpeningWatch final {
public:
    DisplayOpeningWatch();
    ~DisplayOpeningWatch();

    DisplayOpeningWatch(const DisplayOpeningWatch&) = delete;
    DisplayOpeningWatch& operator=(const DisplayOpeningWatch&) = delete;
};

} // namespace velluno
