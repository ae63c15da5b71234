#!/usr/bin/env python3
"""The ThreadSanitizer report check fails a run for each report in which the
program's own code acted, and for no other. The reports below are cut down
from real ones of the suite: only their frames' modules matter."""

import pathlib
import subprocess
import sys
import tempfile
import unittest

CHECK = pathlib.Path(__file__).with_name("check-tsan-reports")

RULE = "=================="
TSAN = "../../../../src/libsanitizer/tsan/tsan_interceptors_posix.cpp:1 (libtsan.so.2+0x5e686)"

# The library's own work, though the program called it: GObject copies into
# memory GLib made on another thread. The program's frames beneath the copy,
# and a sleep of the program's that TSan names, are not what acted.
LIBRARY_RACE_CALLED_BY_PROGRAM = f"""\
WARNING: ThreadSanitizer: data race (pid=1)
  Write of size 8 at 0x7b6000020528 by main thread:
    #0 memcpy {TSAN}
    #1 <null> <null> (libgobject-2.0.so.0+0xfede)
    #2 velluno::RecordingPlayer::start_source(QUrl const&) /src/app/info_window/recording_player.cpp:161 (info_window_tests+0xdc208)
    #3 main /src/tests/app/info_window_test.cpp:9 (info_window_tests+0x3aca7)

  Previous write of size 8 at 0x7b6000020528 by thread T11:
    #0 posix_memalign {TSAN}
    #1 <null> <null> (libglib-2.0.so.0+0x72993)

  As if synchronized via sleep:
    #0 nanosleep {TSAN}
    #1 velluno::demo::DemoService::start(int) /src/tools/demo-service/demo_service.cpp:85 (info_window_tests+0x1b5f38)

  Location is heap block of size 1008 at 0x7b6000020400 allocated by thread T11:
    #0 posix_memalign {TSAN}
    #1 <null> <null> (libglib-2.0.so.0+0x72993)

  Thread T11 (tid=27288, running) created by main thread at:
    #0 pthread_create {TSAN}
    #1 velluno::test::start_server() /src/tests/app/app_test_support.cpp:26 (info_window_tests+0x69f68)

SUMMARY: ThreadSanitizer: data race (/lib/x86_64-linux-gnu/libgobject-2.0.so.0+0xfede)
{RULE}
"""

# A worker makes an event, the window thread reads it: program code on both sides.
PROGRAM_RACE_IN_INLINE_HEADER_CODE = f"""\
WARNING: ThreadSanitizer: data race (pid=1)
  Read of size 2 at 0x7b10000458c8 by main thread:
    #0 QEvent::type() const /usr/include/x86_64-linux-gnu/qt6/QtCore/qcoreevent.h:297 (info_window_tests+0xa098a)
    #1 velluno::ExchangeFlow::event(QEvent*) /src/app/flow/exchange_flow.cpp:98 (info_window_tests+0xa1e10)

  Previous write of size 8 at 0x7b10000458c8 by thread T26:
    #0 operator new(unsigned long) ../../../../src/libsanitizer/tsan/tsan_new_delete.cpp:64 (libtsan.so.2+0x87323)
    #1 velluno::ExchangeFlow::post_delivery(unsigned long long) /src/app/flow/exchange_flow.cpp:92 (info_window_tests+0xa1d2e)

SUMMARY: ThreadSanitizer: data race /usr/include/x86_64-linux-gnu/qt6/QtCore/qcoreevent.h:297 in QEvent::type() const
{RULE}
"""

# The program frees what a library reads on its own thread.
PROGRAM_FREES_WHAT_A_LIBRARY_READS = f"""\
WARNING: ThreadSanitizer: data race (pid=1)
  Write of size 8 at 0x7b4400030200 by main thread:
    #0 operator delete(void*, unsigned long) ../../../../src/libsanitizer/tsan/tsan_new_delete.cpp:150 (libtsan.so.2+0x86c3d)
    #1 velluno::RecordingPlayer::~RecordingPlayer() /src/app/info_window/recording_player.cpp:40 (velluno+0x9f69f)

  Previous read of size 8 at 0x7b4400030200 by thread T6:
    #0 <null> <null> (libQt6Multimedia.so.6+0x87c9e)

SUMMARY: ThreadSanitizer: data race (/usr/bin/velluno+0x9f69f)
{RULE}
"""

# GStreamer frees on its thread a string GLib printed on the window thread.
# GLib's frames under the C runtime's are lost, so the program's frame seems
# to call it: that frame did not act.
LIBRARY_FREES_WHAT_THE_C_RUNTIME_MADE = f"""\
WARNING: ThreadSanitizer: data race (pid=1)
  Write of size 8 at 0x7b0400021380 by thread T32:
    #0 free {TSAN}
    #1 <null> <null> (libgstreamer-1.0.so.0+0x3e58d)

  Previous write of size 8 at 0x7b0400021380 by main thread:
    #0 malloc {TSAN}
    #1 __vasprintf_internal libio/vasprintf.c:71 (libc.so.6+0x7e427)
    #2 velluno::RecordingPlayer::play(QUrl const&) /src/app/info_window/recording_player.cpp:85 (info_window_tests+0xdb768)

SUMMARY: ThreadSanitizer: data race (/lib/x86_64-linux-gnu/libgstreamer-1.0.so.0+0x3e58d)
{RULE}
"""

# GStreamer's own locks in two orders, one of them under the program's call.
LIBRARY_LOCK_ORDER = f"""\
WARNING: ThreadSanitizer: lock-order-inversion (potential deadlock) (pid=1)
  Cycle in lock order graph: M1 (0x7b0c00078240) => M2 (0x7b0c0006ddd0) => M1

  Mutex M2 acquired here while holding mutex M1 in thread T860:
    #0 pthread_mutex_lock {TSAN}
    #1 <null> <null> (libgstreamer-1.0.so.0+0x49e8b)

  Mutex M1 acquired here while holding mutex M2 in main thread:
    #0 pthread_mutex_lock {TSAN}
    #1 gst_pad_pause_task <null> (libgstreamer-1.0.so.0+0x9519b)
    #2 velluno::RecordingPlayer::play(QUrl const&) /src/app/info_window/recording_player.cpp:85 (info_window_tests+0xdb768)

  Thread T38 'queue2-0:src' (tid=28259, running) created by thread T34 at:
    #0 pthread_create {TSAN}
    #1 <null> <null> (libglib-2.0.so.0+0xa9213)

SUMMARY: ThreadSanitizer: lock-order-inversion (potential deadlock) (/lib/x86_64-linux-gnu/libgstreamer-1.0.so.0+0x49e8b)
{RULE}
"""

# A lock order of the program's own.
PROGRAM_LOCK_ORDER = LIBRARY_LOCK_ORDER.replace(
    "<null> <null> (libgstreamer-1.0.so.0+0x49e8b)",
    "velluno::ConnectionPool::lend() /src/net/connection_pool.cpp:30 (net_tests+0x1234)")


def thread_leak(creator):
    return f"""\
WARNING: ThreadSanitizer: thread leak (pid=1)
  Thread T1 (tid=2, finished) created by main thread at:
    #0 pthread_create {TSAN}
    #1 {creator}

SUMMARY: ThreadSanitizer: thread leak
{RULE}
"""


PROGRAM_THREAD_LEFT_RUNNING = thread_leak(
    "std::thread::_M_start_thread <null> (libstdc++.so.6+0xdc328)\n"
    "    #2 velluno::test::Relay::Relay() /src/tests/support/relay.cpp:12 (relay_tests+0x1111)")
LIBRARY_THREAD_LEFT_RUNNING = thread_leak("<null> <null> (libglib-2.0.so.0+0xa9213)")

CASES = [
    # (what, the reports of one process, the program's reports among them)
    ("a library race the program called into", [LIBRARY_RACE_CALLED_BY_PROGRAM], 0),
    ("a race in header code the program inlined", [PROGRAM_RACE_IN_INLINE_HEADER_CODE], 1),
    ("the program frees what a library reads", [PROGRAM_FREES_WHAT_A_LIBRARY_READS], 1),
    ("a library frees what the C runtime made", [LIBRARY_FREES_WHAT_THE_C_RUNTIME_MADE], 0),
    ("a library's lock order", [LIBRARY_LOCK_ORDER], 0),
    ("the program's lock order", [PROGRAM_LOCK_ORDER], 1),
    ("a thread the program left running", [PROGRAM_THREAD_LEFT_RUNNING], 1),
    ("a thread a library left running", [LIBRARY_THREAD_LEFT_RUNNING], 0),
    ("one of the program's among a library's",
     [LIBRARY_LOCK_ORDER, PROGRAM_RACE_IN_INLINE_HEADER_CODE, LIBRARY_RACE_CALLED_BY_PROGRAM], 1),
    ("no reports at all", [], 0),
]


class CheckTsanReports(unittest.TestCase):
    def test_counts_only_the_reports_where_the_program_acted(self):
        for what, reports, the_programs in CASES:
            with self.subTest(what), tempfile.TemporaryDirectory() as folder:
                pathlib.Path(folder, "report.1").write_text("".join(reports))
                run = subprocess.run([sys.executable, str(CHECK), folder],
                                     capture_output=True, text=True, check=False)
                summary = run.stdout.splitlines()[-1]
                self.assertTrue(summary.startswith(f"{the_programs} ThreadSanitizer reports"),
                                summary)
                self.assertIn(f"{len(reports) - the_programs} left out", summary)
                self.assertEqual(run.returncode, 1 if the_programs else 0, run.stdout)


if __name__ == "__main__":
    unittest.main()
