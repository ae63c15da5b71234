#!/usr/bin/env python3
"""Runs a program under `strace -f` and fails when it, or any process it
starts, writes to the file system or starts a program, unless ALLOWED_WRITES or
ALLOWED_PROGRAMS below name the case with its reason.

Writes are: an open that may create, truncate or write (O_WRONLY, O_RDWR,
O_CREAT, O_TRUNC, O_APPEND), creat, mkdir, rename, unlink, rmdir, link,
symlink and truncate; attempts count as well as calls that succeed. Programs
are every execve but the first, which starts the program under test.

The program runs on a display of its own (Xvfb: the offscreen platform hands
no address to a browser), with a fresh home folder and runtime folder, no
settings backend chosen, the stand-in browser first on PATH, and the tests'
sound server (a null sink) as its sound server."""

import argparse
import os
import pathlib
import re
import shutil
import subprocess
import sys
import tempfile
from dataclasses import dataclass

WRITE_CALLS = {"creat", "mkdir", "mkdirat", "rename", "renameat", "renameat2", "unlink",
               "unlinkat", "rmdir", "link", "linkat", "symlink", "symlinkat", "truncate"}
OPEN_CALLS = {"open", "openat", "openat2"}
EXEC_CALLS = {"execve", "execveat"}
CHILD_CALLS = {"clone", "clone3", "fork", "vfork"}
WRITE_FLAGS = ("O_WRONLY", "O_RDWR", "O_CREAT", "O_TRUNC", "O_APPEND")
TRACED = sorted(WRITE_CALLS | OPEN_CALLS | EXEC_CALLS | CHILD_CALLS)


@dataclass(frozen=True)
class Allowed:
    pattern: str  # a regular expression over the path; {home} and {runtime} stand for the folders
    reason: str


# Programs the flow may start, by the path's last part.
ALLOWED_PROGRAMS = {
    "xdg-open": "the browser hand-off (the info window's 按钮2): the desktop's opener of web "
                "addresses starts the user's browser; what it and the browser do is theirs, so "
                "its process and everything it starts are not looked at (the test puts a "
                "stand-in first on PATH)",
    "gst-plugin-scanner": "GStreamer, under the player, inspects plugins it has not seen yet in "
                          "a helper process of its own when its registry cache is missing or "
                          "out of date",
}

# Writes that system libraries under the player make on their own; the
# README names them.
ALLOWED_WRITES = [
    Allowed(r"{home}/\.cache(/gstreamer-1\.0(/registry\.[^/]+)?)?",
            "GStreamer keeps its plugin registry in ~/.cache/gstreamer-1.0 and rewrites it "
            "(a temporary file renamed over the old one) when plugins have changed"),
    Allowed(r"{runtime}",
            "Qt makes sure the session's runtime folder exists (here it does, so nothing is "
            "made; in a session without one Qt makes /tmp/runtime-<user>)"),
    Allowed(r"{runtime}/pulse",
            "the PulseAudio client library, which Qt Multimedia uses to list and open sound "
            "devices, makes its runtime folder in $XDG_RUNTIME_DIR when it looks for the sound "
            "server"),
    Allowed(r"{home}/\.config(/pulse(/cookie)?)?",
            "the PulseAudio client library opens its cookie for reading and writing when it "
            "connects to the sound server, and makes it (and its folder) in a home that has "
            "none yet"),
    Allowed(r"{runtime}/orcexec\.\w+",
            "GStreamer's audio conversion, while a recording plays, compiles its routines with "
            "ORC into a file in the runtime folder that is mapped as code and deleted at once"),
    Allowed(r"{thread_sanitizer}",
            "a ThreadSanitizer build (make test-tsan): its runtime maps its read-only data "
            "through a file in /tmp that it deletes at once, makes the folders of TSAN_OPTIONS' "
            "log_path (all there already) and writes its reports there; no other build sets "
            "log_path"),
]

LINE = re.compile(r"^(?P<call>\w+)\((?P<args>.*)\)\s+=\s+(?P<result>-?\w+)")
STRING = re.compile(r'"((?:[^"\\]|\\.)*)"')


def strace_lines(log_dir):
    """(pid, call, args, result) of every complete call in the per-process logs."""
    for log in sorted(log_dir.glob("trace.*")):
        pid = int(log.suffix[1:])
        for line in log.read_text(errors="replace").splitlines():
            match = LINE.match(line)
            if match:
                yield pid, match["call"], match["args"], match["result"]


def paths_of(args):
    return [bytes(text, "utf-8").decode("unicode_escape") for text in STRING.findall(args)]


def is_write(call, args):
    if call in WRITE_CALLS:
        return True
    return call in OPEN_CALLS and any(flag in args for flag in WRITE_FLAGS)


def check(log_dir, folders):
    calls = list(strace_lines(log_dir))
    parent = {int(result): pid for pid, call, _, result in calls
              if call in CHILD_CALLS and result.isdigit()}
    # The program under test is the one process that no traced process started.
    root_pid = next(pid for pid, _, _, _ in calls if pid not in parent)
    handed_off = {pid for pid, call, args, _ in calls
                  if call in EXEC_CALLS and paths_of(args)
                  and os.path.basename(paths_of(args)[0]) == "xdg-open"}

    def outside_the_program(pid):
        while pid in parent:
            pid = parent[pid]
            if pid in handed_off:
                return True
        return False

    allowed_writes = [re.compile(entry.pattern.format(**folders)) for entry in ALLOWED_WRITES]
    faults = []
    seen_programs = set()
    program_started = False
    for pid, call, args, result in calls:
        if outside_the_program(pid):
            continue
        paths = paths_of(args)
        if call in EXEC_CALLS:
            if not program_started and pid == root_pid:
                program_started = True
                continue
            name = os.path.basename(paths[0]) if paths else "?"
            if name in ALLOWED_PROGRAMS:
                seen_programs.add(name)
                continue
            faults.append(f"started a program: {call}({args}) = {result}")
        elif is_write(call, args):
            if paths and all(any(allowed.fullmatch(path) for allowed in allowed_writes)
                             for path in paths):
                continue
            faults.append(f"wrote: {call}({args}) = {result}")
    if "xdg-open" not in seen_programs:
        faults.append("the browser hand-off never started the stand-in browser")
    return faults


def thread_sanitizer_writes():
    """A pattern for what ThreadSanitizer's runtime writes when TSAN_OPTIONS
    gives it a log_path, or one that matches nothing."""
    options = os.environ.get("TSAN_OPTIONS", "").split(":")
    log_path = next((option.partition("=")[2] for option in options
                     if option.startswith("log_path=")), "")
    if not log_path.startswith("/"):
        return "(?!)"
    reports = pathlib.Path(log_path)
    folders = [folder for folder in reports.parents if folder != pathlib.Path("/")]
    writes = [re.escape(log_path) + r"\.\d+", r"/tmp/tsan\.rodata\.\d+",
              *(re.escape(str(folder)) for folder in folders)]
    return "|".join(f"(?:{write})" for write in writes)


def start_display():
    """An X server on a free display of its own; returns it and its name."""
    read_end, write_end = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-nolisten", "tcp",
                               "-screen", "0", "1280x1024x24"],
                              pass_fds=(write_end,), stderr=subprocess.DEVNULL)
    os.close(write_end)
    with os.fdopen(read_end) as display_numbers:
        number = display_numbers.readline().strip()
    return server, ":" + number


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--strace", required=True)
    parser.add_argument("--stand-in-browser", required=True)
    parser.add_argument("--log-dir", required=True)
    parser.add_argument("--sound-server", required=True,
                        help="the socket of the PulseAudio server the player plays through")
    parser.add_argument("program", nargs=argparse.REMAINDER)
    options = parser.parse_args()

    log_dir = pathlib.Path(options.log_dir)
    shutil.rmtree(log_dir, ignore_errors=True)
    log_dir.mkdir(parents=True)
    display, display_name = start_display()
    with tempfile.TemporaryDirectory() as home, tempfile.TemporaryDirectory() as runtime:
        environment = {key: value for key, value in os.environ.items()
                       if not key.startswith(("XDG_", "GSETTINGS_", "PULSE_", "DBUS_"))}
        environment.update({
            "HOME": home, "XDG_RUNTIME_DIR": runtime, "QT_QPA_PLATFORM": "xcb",
            "DISPLAY": display_name,
            # A desktop session names its bus; without one, the D-Bus library
            # would try to start a bus of its own.
            "DBUS_SESSION_BUS_ADDRESS": f"unix:path={runtime}/bus",
            "ASAN_OPTIONS": "detect_leaks=0",
            "PULSE_SERVER": "unix:" + options.sound_server,
            "PATH": options.stand_in_browser + os.pathsep + os.environ.get("PATH", ""),
        })
        strace = subprocess.run(
            [options.strace, "-f", "-ff", "-qq", "-o", str(log_dir / "trace"),
             "-e", "trace=" + ",".join(TRACED), *options.program],
            env=environment, check=False)
        display.terminate()
        display.wait()
        if strace.returncode != 0:
            print(f"the flow failed (exit {strace.returncode})")
            return 1
        faults = check(log_dir, {"home": re.escape(home), "runtime": re.escape(runtime),
                                 "thread_sanitizer": thread_sanitizer_writes()})
    for fault in faults:
        print(fault)
    print(f"{len(faults)} writes or programs not allowed; logs in {log_dir}")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
