#!/usr/bin/env python3
"""The channel flood as other terminal IRC clients see it, for a side-by-side with ChannelFlood_bench.

A fake server on loopback welcomes the client, joins it to 20 channels (the first one last, so
it is the window on show), floods the first channel with --lines lines and times them until the
client answers a PING sent after the last line (a client reads its socket in order, so the
answer means every line before it was handled); then it floods every channel with --fill lines
each, twice, and reads the client's resident memory after each round (flat once full?).

    python3 bench/peer_flood.py irssi weechat   # each client in turn, one run
    build/rel/bench/ChannelFlood_bench          # ours, the same flood and channels

With --churn it measures channel churn instead: the client is joined to #churn with --members
people (the first --operators of them operators), then --cycles times someone takes another
nick, leaves under it and joins again under the first (three lines a cycle); the rate is of
those lines until the answer to the PING after them. ChannelChurn_bench runs it for irssi.

    python3 bench/peer_flood.py --churn irssi weechat

irssi runs on a pseudo-terminal of 200x50 (its screen is drawn as in use); weechat runs as
weechat-headless. Both get a throw-away home directory.
"""
import argparse
import os
import pty
import select
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time

NICK = "bencher"


def flood_block(channel, count):
    return b"".join(
        b":flooder%d!f@flood.example PRIVMSG %s :line %d of the flood, with some words to wrap and paint\r\n"
        % (i % 7, channel.encode(), i) for i in range(count))


def churn_members(members, operators):
    # The NAMES reply a server gives on the join, in lines of 40 names.
    names = ["%su%d" % ("@" if i < operators else "", i) for i in range(members)]
    return b"".join(b":flood.example 353 %s = #churn :%s\r\n" % (NICK.encode(), " ".join(names[i:i + 40]).encode())
                    for i in range(0, members, 40))


def churn_block(members, operators, cycles):
    lines = []
    for c in range(cycles):
        n = operators + c % (members - operators)
        lines.append(b":u%d!user@churn.example NICK :w%d\r\n" % (n, n))
        lines.append(b":w%d!user@churn.example PART #churn :churning\r\n" % n)
        lines.append(b":u%d!user@churn.example JOIN #churn\r\n" % n)
    return b"".join(lines)


def resident_mb(pid):
    with open("/proc/%d/status" % pid) as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1]) / 1024.0
    return 0.0


class Session:
    def __init__(self, conn, pid, drain):
        self.conn, self.pid, self.drain = conn, pid, drain
        self.buffer = b""
        self.token = 0

    def wait_for(self, needle, timeout=300):
        end = time.monotonic() + timeout
        while needle not in self.buffer:
            self.drain()
            ready, _, _ = select.select([self.conn], [], [], 0.05)
            if ready:
                data = self.conn.recv(65536)
                if not data:
                    raise RuntimeError("client closed the connection")
                self.buffer += data
            if time.monotonic() > end:
                raise RuntimeError("no %r from the client" % needle)
        self.buffer = self.buffer[self.buffer.index(needle) + len(needle):]

    def send_all(self, data):
        # Sends while draining what the client says (and its terminal), so neither side stalls.
        view = memoryview(data)
        while view:
            self.drain()
            _, writable, _ = select.select([self.conn], [self.conn], [], 0.05)
            readable, _, _ = select.select([self.conn], [], [], 0)
            if readable:
                self.buffer += self.conn.recv(65536)
            if writable:
                view = view[self.conn.send(view[:262144]):]

    def sync(self):
        self.token += 1
        self.send_all(b"PING :sync%d\r\n" % self.token)
        self.wait_for(b"sync%d" % self.token)


def launch(kind, port, home):
    if kind == "irssi":
        with open(os.path.join(home, "config"), "w") as config:
            config.write('settings = { core = { real_name = "b"; user_name = "b"; nick = "%s"; }; };\n' % NICK)
        pid, fd = pty.fork()
        if pid == 0:
            os.environ["TERM"] = "xterm"
            os.execvp("irssi", ["irssi", "--home=" + home, "-c", "127.0.0.1", "-p", str(port), "-n", NICK])
        import fcntl, struct, termios
        fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", 50, 200, 0, 0))

        def drain():
            while select.select([fd], [], [], 0)[0]:
                try:
                    os.read(fd, 65536)
                except OSError:
                    return
        return pid, drain
    process = subprocess.Popen(
        ["weechat-headless", "--dir", home, "--run-command",
         "/server add flood 127.0.0.1/%d -notls -nicks=%s;/connect flood" % (port, NICK)],
        stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return process.pid, lambda: None


def connect(kind):
    home = tempfile.mkdtemp(prefix="flood-%s-" % kind)
    listener = socket.socket()
    listener.bind(("127.0.0.1", 0))
    listener.listen(1)
    pid, drain = launch(kind, listener.getsockname()[1], home)
    listener.settimeout(30)
    conn, _ = listener.accept()
    session = Session(conn, pid, drain)
    session.wait_for(b"CAP LS")
    session.send_all(b":flood.example CAP * LS :\r\n")
    session.wait_for(b"USER")
    session.send_all(b":flood.example 001 %s :Welcome\r\n:flood.example 376 %s :End of MOTD\r\n" % (
        NICK.encode(), NICK.encode()))
    return home, listener, pid, session


def churn(kind, members, operators, cycles):
    home, listener, pid, session = connect(kind)
    try:
        session.send_all(b":%s!b@local JOIN #churn\r\n" % NICK.encode() + churn_members(members, operators) +
                         b":flood.example 366 %s #churn :End\r\n" % NICK.encode())
        session.sync()
        time.sleep(1.0)
        session.sync()
        block = churn_block(members, operators, cycles)
        start = time.monotonic()
        session.send_all(block)
        session.sync()
        seconds = time.monotonic() - start
        print("%-8s %10.0f lines/s of JOIN, PART and NICK in a channel of %d   resident MB: %.1f" % (
            kind, 3 * cycles / seconds, members, resident_mb(pid)), flush=True)
    finally:
        os.kill(pid, signal.SIGKILL)
        os.waitpid(pid, 0)
        listener.close()
        shutil.rmtree(home, ignore_errors=True)


def run(kind, lines, fill, channels):
    home, listener, pid, session = connect(kind)
    try:
        names = ["#chan%d" % c for c in range(1, channels)] + ["#chan0"]
        joins = b"".join(b":%s!b@local JOIN %s\r\n:flood.example 366 %s %s :End\r\n" % (
            NICK.encode(), n.encode(), NICK.encode(), n.encode()) for n in names)
        session.send_all(joins)
        session.sync()
        time.sleep(1.0)
        session.sync()

        block = flood_block("#chan0", lines)
        start = time.monotonic()
        session.send_all(block)
        session.sync()
        seconds = time.monotonic() - start
        before = resident_mb(pid)

        fills = b"".join(flood_block(n, fill) for n in names)
        session.send_all(fills)
        session.sync()
        full = resident_mb(pid)
        session.send_all(fills)
        session.sync()
        more = resident_mb(pid)
        print("%-8s %10.0f lines/s into the shown channel   resident MB: %.1f after it, "
              "%.1f with %d channels full, %.1f after as much again" % (
                  kind, lines / seconds, before, full, channels, more), flush=True)
    finally:
        os.kill(pid, signal.SIGKILL)
        os.waitpid(pid, 0)
        listener.close()
        shutil.rmtree(home, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("clients", nargs="+", choices=["irssi", "weechat"])
    parser.add_argument("--lines", type=int, default=100000, help="lines flooded into the shown channel")
    parser.add_argument("--fill", type=int, default=2000, help="lines into each channel per round")
    parser.add_argument("--channels", type=int, default=20)
    parser.add_argument("--churn", action="store_true", help="JOIN, PART and NICK in one big channel instead")
    parser.add_argument("--members", type=int, default=2000)
    parser.add_argument("--operators", type=int, default=50)
    parser.add_argument("--cycles", type=int, default=10000, help="three lines each")
    args = parser.parse_args()
    for kind in args.clients:
        if args.churn:
            churn(kind, args.members, args.operators, args.cycles)
        else:
            run(kind, args.lines, args.fill, args.channels)


if __name__ == "__main__":
    sys.exit(main())
