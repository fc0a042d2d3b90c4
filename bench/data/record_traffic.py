#!/usr/bin/env python3
"""Records what a real IRC server (ngircd, on loopback) sends to two clients
while they join channels, talk, change modes and topics, and exchange CTCP
requests and DCC offers. The lines go to irc_traffic.txt beside this script,
one per line, as the clients received them (without CR LF).

    python3 bench/data/record_traffic.py [rounds]
"""
import os
import socket
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROUNDS = int(sys.argv[1]) if len(sys.argv) > 1 else 12


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class Client:
    def __init__(self, name, port, family, address):
        self.name = name
        self.sock = socket.socket(family, socket.SOCK_STREAM)
        self.sock.connect((address, port))
        self.sock.settimeout(0.05)
        self.buffer = b""
        self.lines = []

    def send(self, line):
        self.sock.sendall(line.encode("latin-1") + b"\r\n")

    def pump(self, seconds=0.2):
        end = time.time() + seconds
        while time.time() < end:
            try:
                data = self.sock.recv(65536)
            except socket.timeout:
                continue
            if not data:
                break
            self.buffer += data
            while b"\n" in self.buffer:
                line, self.buffer = self.buffer.split(b"\n", 1)
                line = line.rstrip(b"\r").decode("latin-1")
                if line.startswith("PING"):
                    self.send("PONG" + line[4:])
                    continue
                self.lines.append(line)


def main():
    port = free_port()
    work = tempfile.mkdtemp(prefix="kestrin-record-")
    conf = os.path.join(work, "ngircd.conf")
    motd = os.path.join(work, "motd")
    with open(motd, "w") as f:
        f.write("Welcome to the Kestrin test network.\nBe nice.\n")
    with open(conf, "w") as f:
        f.write(f"""[Global]
Name = irc.kestrin.test
Info = Kestrin traffic recording
Listen = 127.0.0.1,::1
Ports = {port}
MotdFile = {motd}
PidFile = {work}/ngircd.pid
[Limits]
PingTimeout = 600
PongTimeout = 600
MaxNickLength = 20
[Options]
DNS = no
Ident = no
PAM = no
OperCanUseMode = yes
[Operator]
Name = oper
Password = secret
""")
    server = subprocess.Popen(["ngircd", "-n", "-f", conf], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        for _ in range(100):
            try:
                socket.create_connection(("127.0.0.1", port), timeout=0.1).close()
                break
            except OSError:
                time.sleep(0.05)
        # One client over IPv4, one over IPv6, so that both host shapes appear in prefixes.
        a = Client("alice", port, socket.AF_INET, "127.0.0.1")
        b = Client("bob", port, socket.AF_INET6, "::1")
        for c in (a, b):
            c.send(f"NICK {c.name}")
            c.send(f"USER {c.name} 0 * :{c.name.title()} Tester")
        for c in (a, b):
            c.pump(0.5)
        # ngircd throttles each client to a few commands a second: act at that pace.
        actions = [(a, "OPER oper secret")]
        channels = ["#kestrin", "#test", "&local", "+modeless"]
        actions += [(a, f"JOIN {ch}") for ch in channels] + [(b, f"JOIN {ch}") for ch in channels]
        for r in range(ROUNDS):
            ch = channels[r % 2]
            actions += [
                (a, f"PRIVMSG {ch} :Hello everyone, round {r}: how is it going at 12:{r % 60:02d}?"),
                (b, f"PRIVMSG {ch} :Fine, thanks alice. Round {r} here."),
                (b, f"PRIVMSG alice :a private word, number {r}"),
                (a, f"NOTICE bob :a notice for you ({r})"),
                (b, f"PRIVMSG {ch} :\x01ACTION waves at round {r}\x01"),
                (a, "PRIVMSG bob :\x01VERSION\x01"),
                (b, "NOTICE alice :\x01VERSION Kestrin 1.51\x01"),
                (a, f"PRIVMSG bob :\x01PING {1700000000 + r}\x01"),
                (b, f"NOTICE alice :\x01PING {1700000000 + r}\x01"),
                (a, f"MODE {ch} +v bob"),
                (a, f"MODE {ch} -v bob"),
                (a, f"MODE {ch} +b *!*@bad{r}.example"),
                (a, f"MODE {ch} -b *!*@bad{r}.example"),
                (a, f"TOPIC {ch} :Topic number {r}: welcome"),
            ]
            if r % 3 == 0:
                actions += [
                    (b, f"PRIVMSG alice :\x01DCC SEND \"holiday photo {r}.jpg\" 2130706433 {5000 + r} {123456 + r}\x01"),
                    (b, f"PRIVMSG alice :\x01DCC CHAT chat 2130706433 {6000 + r}\x01"),
                    (a, f"PRIVMSG bob :\x01DCC RESUME file{r}.zip {5000 + r} {1024 * r}\x01"),
                    (b, f"NICK bobby{r}"), (b, "NICK bob"),
                    (a, "MODE alice +i"), (a, "MODE alice -i"),
                ]
            if r % 4 == 0:
                actions += [
                    (a, f"MODE {ch} +o bob"), (b, f"MODE {ch} +k key{r}"), (b, f"MODE {ch} -k key{r}"),
                    (a, f"MODE {ch} -o bob"), (a, f"KICK {ch} bob :round {r} kick"), (b, f"JOIN {ch}"),
                    (b, f"PART {channels[2]} :back soon"), (b, f"JOIN {channels[2]}"),
                ]
            if r % 6 == 0:
                actions += [
                    (a, "WHOIS bob"), (b, f"NAMES {ch}"), (a, "LIST"), (b, "LUSERS"), (a, "MOTD"),
                    (b, f"WHO {ch}"), (a, "INVITE bob #invited"),
                ]
        for client, line in actions:
            client.send(line)
            a.pump(0.18)
            b.pump(0.18)
        b.send("QUIT :Recording finished")
        a.pump(1.0)
        b.pump(0.5)
        a.send("QUIT :bye")
        a.pump(0.5)
    finally:
        server.terminate()
        server.wait()
    # Interleave the two clients' lines in blocks as they came.
    lines = a.lines + b.lines
    with open(os.path.join(HERE, "irc_traffic.txt"), "w", encoding="latin-1", newline="\n") as f:
        for line in lines:
            f.write(line + "\n")
    print(f"{len(lines)} lines")


if __name__ == "__main__":
    main()
