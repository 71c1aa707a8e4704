#!/usr/bin/env bash
# How often the real DSLG wakes while it waits for the clerk: at the main screen, in each
# kind of dialog, and with a print job whose port is not ready (a pseudo-terminal printer
# that nobody reads). Each case runs in a pseudo-terminal of its own on a scratch copy of the
# demo data, all at the same time; for SECONDS the process's voluntary context switches
# (/proc/PID/status: every sleep that ends is one) and its CPU time (/proc/PID/schedstat, in
# nanoseconds) are counted.
# Goals: at most 2 wake-ups a second waiting for the clerk, idle CPU below 0.02 % of a core;
# with a print job on a port that is not ready, at most one wake-up a tick (18.2 a second).
#   bench/dslg_wakeups.sh [BUILD_DIR] [SECONDS] [DSLG]   (default build-bench, 30, its DSLG)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-bench}
seconds=${2:-30}
cmake --build "$build" -j "$(nproc)" --target DSLG make_demo_data history_gen >/dev/null
program=$(realpath "${3:-$build/DSLG}")
scratch=$(mktemp -d /tmp/dslg_wakeups.XXXXXX)
trap 'rm -rf "$scratch"' EXIT
mkdir "$scratch/data"
cp -R data/demo/. "$scratch/data/"
cp data/templates/EPLQPG1.FRM data/templates/EPLQPG2.FRM "$scratch/data/"
"$build/make_demo_data" "$scratch/data" --today "$(date +%m/%d)" >/dev/null
"$build/history_gen" "$scratch/data/DSLGDEL.DAT" 200000 >/dev/null
python3 - "$program" "$scratch" "$seconds" <<'PY'
import fcntl, os, pty, select, shutil, struct, sys, termios, time
program, scratch, seconds = sys.argv[1], sys.argv[2], float(sys.argv[3])
TICKS_PER_SECOND = 1193180 / 65536
F1, F2, F5, ESC = b"\x1bOP", b"\x1bOQ", b"\x1b[15~", b"\x1b"

def alt(letter):
    return b"\x1b" + letter.encode()

# name, keys (each followed by a pause), a text that shows the case was reached, printing.
CASES = [
    ("main screen", [], b"Listed", False),
    ("File menu", [alt("f")], b"Adjust ", False),
    ("entry form (F2)", [F2], b"Adding a New Vehicle", False),
    ("help box (F1)", [F1], b"Main Screen and Menu Help", False),
    ("daily totals (F5)", [F5], b"Totals", False),
    ("Config menu", [alt("c")], b"Printer", False),
    ("history search menu", [alt("s"), b"p"], b"atch Word", False),
    ("word prompt", [alt("s"), b"p", b"m"], b"Search for", False),
    ("result viewer", [alt("s"), b"p", b"m", b"2000370\r"], b"File Search Complete", False),
    ("vehicle lookup", [alt("s"), b"g"], b"Vehicle Number:", False),
    ("printing, port not ready", [alt("f"), b"p", b"\r"], b"Page", True),
]

class Run:
    def __init__(self, name, keys, marker, printing):
        self.name, self.keys, self.marker, self.printing = name, keys, marker, printing
        self.dir = os.path.join(scratch, name.replace(" ", "_").replace(",", ""))
        shutil.copytree(os.path.join(scratch, "data"), self.dir)
        self.out = b""
        if printing:
            self.printer_master, slave = pty.openpty()
            attrs = termios.tcgetattr(slave)
            attrs[3] &= ~termios.ECHO
            termios.tcsetattr(slave, termios.TCSANOW, attrs)
            self.printer_slave = slave
            with open(os.path.join(self.dir, "PRINTERS.CFG"), "w") as f:
                f.write(f"com1 serial {os.ttyname(slave)}\n")
        self.pid, self.fd = pty.fork()
        if self.pid == 0:
            os.chdir(self.dir)
            os.environ["TERM"] = "xterm-256color"
            os.environ["LC_ALL"] = "C.UTF-8"
            os.environ["DSLG_QUIET"] = "1"
            os.execv(program, [program])
        fcntl.ioctl(self.fd, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))

    def pump(self):
        try:
            chunk = os.read(self.fd, 65536)
        except OSError:
            return
        self.out += chunk
        # libvterm is not here: answer the device attributes query as a VT220 would.
        if b"\x1b[c" in chunk or b"\x1b[0c" in chunk:
            os.write(self.fd, b"\x1b[?62;22c")

    def counters(self):
        with open(f"/proc/{self.pid}/status") as f:
            switches = next(int(l.split()[1]) for l in f if l.startswith("voluntary_ctxt"))
        with open(f"/proc/{self.pid}/schedstat") as f:
            cpu_ns = int(f.read().split()[0])
        return switches, cpu_ns

def pump_all(runs, duration):
    end = time.monotonic() + duration
    while (left := end - time.monotonic()) > 0:
        ready, _, _ = select.select([r.fd for r in runs], [], [], left)
        for r in runs:
            if r.fd in ready:
                r.pump()

def configure_printer(run_dir):
    """An Epson printer (its bit-image pages make a spool far larger than a pseudo-terminal
    holds) on com1 in KVDSLG.CFG, made by DSLG itself from its defaults."""
    cfg = os.path.join(run_dir, "KVDSLG.CFG")
    with open(cfg, "wb") as f:
        f.write(b"not a configuration")
    pid, fd = pty.fork()
    if pid == 0:
        os.chdir(run_dir)
        os.environ["TERM"] = "dumb"
        os.execv(program, [program])
    out = b""
    while b"overwrite" not in out:
        out += os.read(fd, 4096)
    os.write(fd, b"\r")
    deadline = time.monotonic() + 10
    while os.path.getsize(cfg) != 550 and time.monotonic() < deadline:
        time.sleep(0.05)
    os.kill(pid, 9)
    os.waitpid(pid, 0)
    record = bytearray(open(cfg, "rb").read())
    record[30:32] = (2).to_bytes(2, "little")     # printer type: Epson LQ
    record[55:60] = b"com1\0"                      # printer port
    record[548:550] = (sum(record[:548]) % 65536).to_bytes(2, "little")
    with open(cfg, "wb") as f:
        f.write(record)

shutil.copytree(os.path.join(scratch, "data"), os.path.join(scratch, "config"))
configure_printer(os.path.join(scratch, "config"))
shutil.copy(os.path.join(scratch, "config", "KVDSLG.CFG"), os.path.join(scratch, "data"))

runs = [Run(*case) for case in CASES]
pump_all(runs, 1)
for r in runs:
    os.write(r.fd, b"\x1b[B")  # skips the start-up animation
pump_all(runs, 3)
steps = max(len(r.keys) for r in runs)
for i in range(steps):
    for r in runs:
        if i < len(r.keys):
            os.write(r.fd, r.keys[i])
    pump_all(runs, 1.5)
pump_all(runs, 2)
before = {r.name: r.counters() for r in runs}
marks = {r.name: len(r.out) for r in runs}
t0 = time.monotonic()
pump_all(runs, seconds)
elapsed = time.monotonic() - t0
print(f"{'case':<28}{'wake-ups/s':>11}{'cpu % of core':>15}{'bytes/s':>9}  reached  goal")
for r in runs:
    switches, cpu = r.counters()
    wakeups = (switches - before[r.name][0]) / elapsed
    cpu_percent = (cpu - before[r.name][1]) / 1e9 / elapsed * 100
    rate = (len(r.out) - marks[r.name]) / elapsed
    reached = "yes" if r.marker in r.out else "NO"
    limit = TICKS_PER_SECOND if r.printing else 2
    goal = "met" if wakeups <= limit and (r.printing or cpu_percent < 0.02) else "MISSED"
    print(f"{r.name:<28}{wakeups:>11.2f}{cpu_percent:>15.4f}{rate:>9.1f}  {reached:<8} {goal}")
    if os.environ.get("DSLG_WAKEUPS_KEEP"):  # the output of each case, to look at
        with open(os.path.join(os.environ["DSLG_WAKEUPS_KEEP"], r.dir.split("/")[-1]), "wb") as f:
            f.write(r.out)
    os.kill(r.pid, 9)
    os.waitpid(r.pid, 0)
print(f"measured for {elapsed:.1f} s, all cases at once")
PY
