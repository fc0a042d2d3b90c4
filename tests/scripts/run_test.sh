#!/usr/bin/env bash
# ./run and its local network (scripts/localnet.sh). Against stand-ins: an ngircd that listens on
# the port its configuration names and notes when it is stopped, and a kestrin that records what
# it found. With "real", the real ngircd serves a small client that reads the greeting and the
# channel's topic as a newcomer's Kestrin would.
#   usage: run_test.sh <repository root> [real]
set -uo pipefail

root=$(realpath "$1")
mode=${2:-stand-ins}
work=$(mktemp -d)
held=
cleanup() {
  [ -n "$held" ] && kill "$held" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# A loopback port nothing listens on now.
free_port() {
  python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}
listening() {
  (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null
}

mkdir -p "$work/bin"
cat >"$work/bin/ngircd" <<EOF
#!$(command -v bash)
echo "start \$*" >>"$work/ngircd.log"
port=\$(sed -n 's/^\tPorts = //p' "\${@: -1}")
python3 -c 'import socket, sys
s = socket.socket(); s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
s.bind(("127.0.0.1", int(sys.argv[1]))); s.listen(5)
while True: s.accept()[0].close()' "\$port" &
listener=\$!
trap 'kill \$listener; echo stopped >>"$work/ngircd.log"; exit 0' TERM
wait \$listener
EOF
cat >"$work/bin/kestrin" <<EOF
#!$(command -v bash)
{
  echo "args \$*"
  port=\$(sed -n 's/^\tPorts = //p' "\$LOCALNET_DIR/ngircd.conf")
  if (exec 3<>"/dev/tcp/127.0.0.1/\$port") 2>/dev/null; then echo "network up"; fi
  cat "\$KESTRIN_CONFIG_DIR/HKEY_CURRENT_USER.reg" 2>/dev/null
} >"$work/kestrin.log"
exit \${KESTRIN_EXIT:-0}
EOF
chmod +x "$work/bin/ngircd" "$work/bin/kestrin"

# Runs localnet_run in a shell of its own with a fresh network folder; its status comes back.
run_localnet() {
  rm -f "$work/ngircd.log" "$work/kestrin.log"
  (
    set -euo pipefail
    source "$root/scripts/localnet.sh"
    localnet_run "$@"
  ) 2>"$work/stderr"
}

export KESTRIN_CONFIG_DIR=$work/config
export LOCALNET_DIR=$work/net

if [ "$mode" = real ]; then
  # A newcomer's first connection: the greeting tells what to do, the channel has its topic.
  if ! command -v ngircd >/dev/null && [ ! -x /usr/sbin/ngircd ]; then
    echo "SKIP: ngircd is not installed"
    exit 0
  fi
  unset NGIRCD
  export LOCALNET_PORT=$(free_port)
  cat >"$work/bin/client" <<EOF
#!$(command -v python3)
import os, re, socket
conf = open(os.environ["LOCALNET_DIR"] + "/ngircd.conf").read()
port = int(re.search(r"Ports = (\d+)", conf).group(1))
s = socket.create_connection(("127.0.0.1", port), timeout=10)
s.sendall(b"NICK newbie\r\nUSER newbie 0 * :Newcomer\r\n")
data = b""
def until(code):
    global data
    while (" %s " % code).encode() not in data:
        more = s.recv(4096)
        if not more: break
        data += more
until("376")
s.sendall(b"JOIN #kestrin\r\n")
until("366")
s.sendall(b"QUIT\r\n")
open("$work/client.log", "wb").write(data)
EOF
  chmod +x "$work/bin/client"
  run_localnet "$work/bin/client" || fail "the client's run failed: $(cat "$work/stderr")"
  log=$(cat "$work/client.log" 2>/dev/null)
  grep -q "372 newbie :- Welcome to Kestrin's own IRC network" <<<"$log" || fail "no greeting in: $log"
  grep -q "/join #kestrin" <<<"$log" || fail "the greeting does not say how to join: $log"
  grep -q "332 newbie #kestrin :Welcome to Kestrin!" <<<"$log" || fail "no topic in: $log"
  listening "$LOCALNET_PORT" && fail "the network still runs after the program ended"
  [ $failures -eq 0 ] && echo "PASS: real network"
  exit $((failures != 0))
fi

export NGIRCD=$work/bin/ngircd

# 1. Without a display ./run says so, names a way to get one and stops before it does anything.
mkdir -p "$work/tree/scripts"
cp "$root/run" "$work/tree/run"
cp "$root/scripts/localnet.sh" "$work/tree/scripts/"
printf '#!/usr/bin/env bash\necho called >"%s/packages.log"\nexit 1\n' "$work" >"$work/tree/scripts/packages.sh"
chmod +x "$work/tree/run" "$work/tree/scripts/packages.sh"
env -u DISPLAY -u WAYLAND_DISPLAY bash "$work/tree/run" 2>"$work/stderr"
status=$?
[ $status -ne 0 ] || fail "./run without a display exited with 0"
grep -q "needs a graphical display" "$work/stderr" ||
  fail "./run without a display did not say so: $(cat "$work/stderr")"
grep -q "xvfb-run ./run" "$work/stderr" || fail "./run without a display did not say how to get one"
[ -e "$work/packages.log" ] && fail "./run without a display went on to install and build"
for display in "DISPLAY=:7" "WAYLAND_DISPLAY=wayland-0"; do
  rm -f "$work/packages.log"
  env -u DISPLAY -u WAYLAND_DISPLAY "$display" bash "$work/tree/run" 2>/dev/null
  [ -e "$work/packages.log" ] || fail "./run with $display did not go on"
done

# 2. A first run: the network runs while the program does, becomes its first server with a
#    nickname for the newcomer, and stops when the program ends; the program's status comes back.
port=$(free_port)
export LOCALNET_PORT=$port
USER=ann KESTRIN_EXIT=3 run_localnet "$work/bin/kestrin" one "two words"
status=$?
[ $status -eq 3 ] || fail "the program's status 3 came back as $status"
kestrin=$(cat "$work/kestrin.log" 2>/dev/null)
grep -qx "args one two words" <<<"$kestrin" || fail "the program's arguments: $kestrin"
grep -qx "network up" <<<"$kestrin" || fail "the network did not take connections while the program ran"
grep -qx '"Server1"="127.0.0.1"' <<<"$kestrin" || fail "no first server in the settings: $kestrin"
grep -qx "\"Port1\"=dword:$(printf '%08x' "$port")" <<<"$kestrin" || fail "the first server's port is not $port: $kestrin"
grep -qx '"Name1"="ann"' <<<"$kestrin" || fail "no nickname for the newcomer: $kestrin"
head -1 "$KESTRIN_CONFIG_DIR/HKEY_CURRENT_USER.reg" | grep -qx "Windows Registry Editor Version 5.00" ||
  fail "the settings file has no header"
[ "$(stat -c %a "$KESTRIN_CONFIG_DIR")" = 700 ] || fail "the settings folder is open to others"
grep -q "^stopped" "$work/ngircd.log" || fail "the network was not stopped when the program ended"
listening "$port" && fail "something still listens on $port"
conf=$LOCALNET_DIR/ngircd.conf
grep -qx $'\tListen = 127.0.0.1' "$conf" || fail "the network listens beyond the loopback address"
grep -qx $'\tPorts = '"$port" "$conf" || fail "the network is not on the free wanted port $port"
grep -qx $'\tName = #kestrin' "$conf" || fail "no #kestrin channel"
grep -q $'^\tTopic = .' "$conf" || fail "the channel has no topic"
grep -q "/join #kestrin" "$LOCALNET_DIR/motd" || fail "the greeting does not say how to join"

# 3. Later runs leave the settings alone.
echo '; the user was here' >>"$KESTRIN_CONFIG_DIR/HKEY_CURRENT_USER.reg"
before=$(cat "$KESTRIN_CONFIG_DIR/HKEY_CURRENT_USER.reg")
run_localnet "$work/bin/kestrin" || fail "a second run failed"
[ "$(cat "$KESTRIN_CONFIG_DIR/HKEY_CURRENT_USER.reg")" = "$before" ] || fail "a second run changed the settings"

# 4. A wanted port that is taken gives way to a free one.
python3 -c 'import socket, time
s = socket.socket(); s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
s.bind(("127.0.0.1", '"$port"')); s.listen(1); time.sleep(60)' &
held=$!
for _ in $(seq 100); do listening "$port" && break; sleep 0.05; done
run_localnet "$work/bin/kestrin" || fail "a run with the wanted port taken failed"
taken=$(sed -n 's/^\tPorts = //p' "$conf")
[ -n "$taken" ] && [ "$taken" != "$port" ] || fail "the network took the busy port $port (got '$taken')"
grep -qx "network up" "$work/kestrin.log" || fail "no network on the other port"
kill "$held"
held=

# 5. Without a network the program starts all the same, and a first run writes no settings.
rm -rf "$KESTRIN_CONFIG_DIR"
NGIRCD=$work/bin/missing run_localnet "$work/bin/kestrin"
status=$?
[ $status -eq 0 ] || fail "without a network the program's run failed ($status)"
[ -e "$work/kestrin.log" ] || fail "without a network the program did not start"
[ -e "$KESTRIN_CONFIG_DIR/HKEY_CURRENT_USER.reg" ] && fail "settings were written for a network that did not start"
grep -q "did not start" "$work/stderr" || fail "the failed start was not reported: $(cat "$work/stderr")"

# 6. The newcomer's nickname comes from the login name.
source "$root/scripts/localnet.sh"
for pair in "ann:ann" "9ann.lee:annlee" "Bartholomew_Long:Bartholom" ":newcomer" "1234:newcomer"; do
  got=$(USER=${pair%%:*} LOGNAME= localnet_nickname)
  [ "$got" = "${pair#*:}" ] || fail "nickname for '${pair%%:*}' is '$got', not '${pair#*:}'"
done

[ $failures -eq 0 ] && echo "PASS"
exit $((failures != 0))
