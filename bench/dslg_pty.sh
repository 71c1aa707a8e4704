#!/usr/bin/env bash
# The real DSLG in a pseudo-terminal on a scratch copy of the demo data: start-up to the
# first full frame (a key skips the animation), bytes of that full repaint, keystroke to
# frame time and bytes per cursor step (Down and Up on the main screen, the best and the
# median of many), and its CPU while it waits at the main screen for IDLE seconds
# (target: under 0.2 % of one core).
#   bench/dslg_pty.sh [BUILD_DIR] [IDLE_SECONDS]     (default build-bench, 30)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-bench}
idle=${2:-30}
cmake --build "$build" -j "$(nproc)" --target DSLG make_demo_data >/dev/null
scratch=$(mktemp -d /tmp/dslg_pty_bench.XXXXXX)
trap 'rm -rf "$scratch"' EXIT
cp -R data/demo/. "$scratch/"
"$build/make_demo_data" "$scratch" --today "$(date +%m/%d)" >/dev/null
python3 - "$(realpath "$build/DSLG")" "$scratch" "$idle" <<'PY'
import os, pty, select, statistics, sys, time, fcntl, termios, struct
program, scratch, idle = sys.argv[1], sys.argv[2], float(sys.argv[3])
TICK = os.sysconf("SC_CLK_TCK")
pid, fd = pty.fork()
if pid == 0:
    os.chdir(scratch)
    os.environ["TERM"] = "xterm-256color"
    # Colours as DSLG_COLORS says (bench/colour_depths.sh), never as the terminal that runs
    # the benchmark says.
    for name in ("COLORTERM", "KITTY_WINDOW_ID", "TERM_PROGRAM", "WT_SESSION", "XTERM_VERSION"):
        os.environ.pop(name, None)
    os.environ["LC_ALL"] = "C.UTF-8"
    os.execv(program, [program])
fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))

def read_for(seconds, quiet=None):
    """Reads output for `seconds`, or until `quiet` seconds pass without output."""
    out, first, last = b"", None, None
    end = time.monotonic() + seconds
    while True:
        now = time.monotonic()
        wait = end - now
        if quiet is not None and last is not None:
            wait = min(wait, last + quiet - now)
        if wait <= 0:
            break
        r, _, _ = select.select([fd], [], [], wait)
        if not r:
            continue
        try:
            chunk = os.read(fd, 65536)
        except OSError:
            break
        if not chunk:
            break
        stamp = time.monotonic()
        first = first or stamp
        last = stamp
        out += chunk
        # libvterm is not here: answer the device attributes query as a VT220 would.
        if b"\x1b[c" in chunk or b"\x1b[0c" in chunk:
            os.write(fd, b"\x1b[?62;22c")
    return out, first, last

started = time.monotonic()
os.write(fd, b"\x1b[B")  # a key waiting skips the start-up animation
out, frame_end = b"", None
# The frame is whole once the output has gone quiet for half a second after the main
# screen's texts arrived; its end is the last chunk before that pause (the clock's next
# update, a second on, is no part of it).
while b"KV DSLG" not in out or b"Listed" not in out:
    chunk, _, last = read_for(5, quiet=0.5)
    if not chunk:
        break
    out += chunk
    frame_end = last
first_frame = (frame_end or time.monotonic()) - started
print(f"startup_to_first_full_frame_ms {first_frame * 1000:.1f}")
print(f"first_full_frame_bytes {len(out)}")
read_for(1, quiet=0.5)

latencies, sizes = [], []
for i in range(200):
    key = b"\x1b[B" if i % 2 == 0 else b"\x1b[A"
    sent = time.monotonic()
    os.write(fd, key)
    chunk, first, last = read_for(1, quiet=0.02)
    if first:
        latencies.append((last - sent) * 1000)
        sizes.append(len(chunk))
print(f"keystroke_to_frame_ms_best {min(latencies):.3f}")
print(f"keystroke_to_frame_ms_median {statistics.median(latencies):.3f}")
print(f"bytes_per_cursor_step_median {statistics.median(sizes):.0f}")

def cpu_seconds():
    fields = open(f"/proc/{pid}/stat").read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICK
before, t0 = cpu_seconds(), time.monotonic()
idle_out, _, _ = read_for(idle)
used, elapsed = cpu_seconds() - before, time.monotonic() - t0
print(f"idle_seconds {elapsed:.1f}")
print(f"idle_cpu_percent_of_one_core {100 * used / elapsed:.3f}")
print(f"idle_bytes_written {len(idle_out)}")
os.kill(pid, 9)
os.waitpid(pid, 0)
PY
