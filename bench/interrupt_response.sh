#!/usr/bin/env bash
# How fast the programs answer an end request and a special file in place of a data file:
# from the signal (or the start) to the program's end or its message, the best, the median
# and the worst of RUNS runs. Goal: under a second for each.
#   - GLMSXLAT, Ctrl-C (SIGINT) inside an export of one endless line (a sparse file);
#   - GLMSXLAT with a FIFO in place of the vehicle export: start to "Error opening file";
#   - DSLG, SIGTERM and SIGHUP at the main screen on the demo data, and SIGTERM at the
#     invalid-configuration question;
#   - DSLG with a FIFO in place of DSLG.DAT: start to "Cannot open DSLG.DAT data file".
# The tests only check that each is answered at all; the figures are here.
#   bench/interrupt_response.sh [BUILD_DIR] [RUNS]     (default build-bench, 10)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-bench}
runs=${2:-10}
cmake --build "$build" -j "$(nproc)" --target DSLG GLMSXLAT >/dev/null
scratch=$(mktemp -d /tmp/interrupt_response_bench.XXXXXX)
trap 'rm -rf "$scratch"' EXIT
python3 - "$(realpath "$build/DSLG")" "$(realpath "$build/GLMSXLAT")" "$scratch" "$runs" \
    "$(realpath data/demo)" <<'PY'
import os, pty, select, signal, statistics, subprocess, sys, time, fcntl, termios, struct
dslg, xlat, scratch, runs, demo = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4]), sys.argv[5]

CONFIG = b"S/36 vehicle file=  VEHICLE.TXT\r\nS/36 mod file=      MODS.TXT\r\nDSLG GLMS file=     VEH.DAT\r\n"

def fresh(name):
    d = os.path.join(scratch, name)
    subprocess.run(["rm", "-rf", d], check=True)
    os.makedirs(d)
    return d

def put(d, name, data):
    with open(os.path.join(d, name), "wb") as f:
        f.write(data)

def read_until(fd, text, limit=30.0):
    """Reads fd until `text` shows (True) or limit seconds pass or it ends (False)."""
    seen, end = b"", time.monotonic() + limit
    while time.monotonic() < end:
        r, _, _ = select.select([fd], [], [], 0.05)
        if not r:
            continue
        try:
            chunk = os.read(fd, 65536)
        except OSError:
            return False
        if not chunk:
            return False
        seen += chunk
        if b"\x1b[c" in chunk or b"\x1b[0c" in chunk:
            os.write(fd, b"\x1b[?62;22c")  # answer the device attributes query as a VT220
        if text in seen:
            return True
    return False

def wait_end(pid, fd=None):
    """Waits for pid, draining fd meanwhile; the seconds it took."""
    start = time.monotonic()
    while True:
        done, _ = os.waitpid(pid, os.WNOHANG)
        if done == pid:
            return time.monotonic() - start
        if fd is not None:
            r, _, _ = select.select([fd], [], [], 0.002)
            if r:
                try:
                    os.read(fd, 65536)
                except OSError:
                    fd = None
        else:
            time.sleep(0.002)

def xlat_interrupt():
    d = fresh("xlat")
    put(d, "GLMSDATA.CFG", CONFIG)
    put(d, "VEHICLE.TXT", b"")
    os.truncate(os.path.join(d, "VEHICLE.TXT"), 64 << 30)
    put(d, "MODS.TXT", b"")
    out_r, out_w = os.pipe()
    child = subprocess.Popen([xlat], cwd=d, stdin=subprocess.DEVNULL, stdout=out_w,
                             stderr=subprocess.DEVNULL)
    os.close(out_w)
    ok = read_until(out_r, b"Creating pointer table... ")
    time.sleep(0.1)  # well inside the line
    sent = time.monotonic()
    child.send_signal(signal.SIGINT)
    child.wait()
    took = time.monotonic() - sent
    os.close(out_r)
    return took if ok else None

def xlat_fifo():
    d = fresh("xlat")
    put(d, "GLMSDATA.CFG", CONFIG)
    os.mkfifo(os.path.join(d, "VEHICLE.TXT"))
    put(d, "MODS.TXT", b"")
    start = time.monotonic()
    result = subprocess.run([xlat], cwd=d, stdin=subprocess.DEVNULL, capture_output=True,
                            timeout=60)
    took = time.monotonic() - start
    return took if b"Error opening file: VEHICLE.TXT" in result.stdout else None

def start_dslg(d, ready):
    pid, fd = pty.fork()
    if pid == 0:
        os.chdir(d)
        os.environ["TERM"] = "xterm-256color"
        os.environ["LC_ALL"] = "C.UTF-8"
        os.environ["DSLG_QUIET"] = "1"
        os.execv(dslg, [dslg])
    fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
    os.write(fd, b"\x1b[B")  # a key cuts the start-up animation short
    started = time.monotonic()
    ok = read_until(fd, ready)
    return pid, fd, (time.monotonic() - started) if ok else None

def dslg_signal(sig, config=None, ready=b"Location"):
    def run():
        d = fresh("dslg")
        if config is None:
            subprocess.run(["cp", "-R", demo + "/.", d], check=True)
        else:
            put(d, "KVDSLG.CFG", config)
        pid, fd, up = start_dslg(d, ready)
        if up is None:
            os.kill(pid, signal.SIGKILL)
            wait_end(pid, fd)
            os.close(fd)
            return None
        sent = time.monotonic()
        os.kill(pid, sig)
        wait_end(pid, fd)
        took = time.monotonic() - sent
        os.close(fd)
        return took
    return run

def dslg_fifo():
    d = fresh("dslg")
    os.mkfifo(os.path.join(d, "DSLG.DAT"))
    pid, fd, took = start_dslg(d, b"Cannot open DSLG.DAT data file")
    os.kill(pid, signal.SIGKILL)
    wait_end(pid, fd)
    os.close(fd)
    return took

cases = [
    ("GLMSXLAT: Ctrl-C inside an endless line", xlat_interrupt),
    ("GLMSXLAT: FIFO as the vehicle export", xlat_fifo),
    ("DSLG: SIGTERM at the main screen", dslg_signal(signal.SIGTERM)),
    ("DSLG: SIGHUP at the main screen", dslg_signal(signal.SIGHUP)),
    ("DSLG: SIGTERM at the configuration question",
     dslg_signal(signal.SIGTERM, config=b"not a configuration",
                 ready=b"or any other key to quit now.")),
    ("DSLG: FIFO as DSLG.DAT, start to the message", dslg_fifo),
]
print(f"{'case':<52} {'best':>8} {'median':>8} {'worst':>8}  (ms, {runs} runs)")
failed = False
for name, case in cases:
    times = [case() for _ in range(runs)]
    if any(t is None for t in times):
        print(f"{name:<52} never answered in {sum(t is None for t in times)} of {runs} runs")
        failed = True
        continue
    ms = [t * 1000 for t in times]
    print(f"{name:<52} {min(ms):8.1f} {statistics.median(ms):8.1f} {max(ms):8.1f}")
sys.exit(1 if failed else 0)
PY
