#!/usr/bin/env bash
# ./run and its local network (scripts/localnet.sh). Against stand-ins: an ngircd that listens on
# the port its configuration names, takes a services link with the password it names and notes
# when it is stopped, an anope that links to it as its configuration says, and a kestrin that
# records what it found. With "whole", ./run itself from a fresh home with none of the XDG variables, with
# stand-ins for the package tools, sudo and id (as root, and as a user whom sudo serves or
# refuses) and for the build, and with each of its steps failing in turn. With "real", the real
# ngircd and anope serve a small client that reads the greeting and the channel's topic as a
# newcomer's Kestrin would and registers its nick with NickServ, and a second run finds the port
# it left in TIME_WAIT free and the nick still registered. With "port7000", the network's own
# port: taken when free, and when another program holds it, said and left for a free one.
#   usage: run_test.sh <repository root> [whole|real|port7000]
set -uo pipefail

root=$(realpath "$1")
mode=${2:-stand-ins}
work=$(mktemp -d)
held=
# Stand-ins that a failed case left behind.
reap_leftovers() {
  local pid
  for pid in "$work/ngircd.pid" "$work/anope.pid" "$work/kestrin.pid"; do
    [ -e "$pid" ] && kill -KILL "$(cat "$pid")" 2>/dev/null
  done
}
cleanup() {
  [ -n "$held" ] && kill "$held" 2>/dev/null
  reap_leftovers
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
# Whether the process $1 has gone (within a few seconds, for an orphan that another reaps).
gone() {
  for _ in $(seq 100); do
    [ -e "/proc/$1" ] || return 0
    sleep 0.05
  done
  return 1
}
# Holds the loopback port $1 with a listener of another program, until release.
hold() {
  python3 -c 'import socket, sys, time
s = socket.socket(); s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
s.bind(("127.0.0.1", int(sys.argv[1]))); s.listen(1); time.sleep(3600)' "$1" &
  held=$!
  for _ in $(seq 200); do listening "$1" && return; sleep 0.05; done
}
release() {
  kill "$held"
  wait "$held" 2>/dev/null
  held=
}

mkdir -p "$work/bin"
# The start of a stand-in server $1: it notes that it started, and its process id, in $work/$1.log
# and $work/$1.pid; with $work/$1-fails it ends at once; stop() notes that it stopped and ends it.
stand_in_start() {
  cat <<EOF
#!$(command -v python3)
import os, re, signal, socket, sys
work = "$work"
log = open(work + "/$1.log", "a")
log.write("start %s\n" % " ".join(sys.argv[1:]))
log.flush()
open(work + "/$1.pid", "w").write(str(os.getpid()))
if os.path.exists(work + "/$1-fails"):
    sys.exit(1)
def stop(*_):
    log.write("stopped\n")
    log.flush()
    os._exit(0)
EOF
}
# The server: one process, as ngircd is. With $work/ngircd-ignores-term it does not end on SIGTERM.
{
  stand_in_start ngircd
  cat <<EOF
port = int(re.search(r"\tPorts = (\d+)", open(sys.argv[-1]).read()).group(1))
signal.signal(signal.SIGTERM, signal.SIG_IGN if os.path.exists(work + "/ngircd-ignores-term") else stop)
conf = open(sys.argv[-1]).read()
link = re.search(r"\[Server\]\n\tName = (\S+)\n\tMyPassword = (\S+)\n\tPeerPassword = (\S+)\n\tPassive = yes\n", conf)
s = socket.socket()
s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
s.bind(("127.0.0.1", port))
s.listen(5)
while True:
    c = s.accept()[0]
    c.settimeout(2)
    try:
        first = c.recv(4096).decode()
    except OSError:
        first = ""
    # As ngircd logs a server's link once its burst is through.
    if link and first == "PASS %s\r\nSERVER %s\r\n" % (link.group(3), link.group(1)):
        print('Synchronization with "%s" done' % link.group(1), flush=True)
        log.write("linked\n")
        log.flush()
        continue
    c.close()
EOF
} >"$work/bin/ngircd"
# The services: read their configuration, link as it says, and wait to be stopped.
mkdir -p "$work/anope-conf" "$work/anope-modules"
{
  stand_in_start anope
  cat <<EOF
args = dict(a[2:].split("=", 1) for a in sys.argv[1:] if "=" in a)
signal.signal(signal.SIGTERM, stop)
# As the real one does, it works from a folder of its own: a relative path finds nothing.
os.chdir("/")
conf = open(args["confdir"] + "/services.conf").read()
port = int(re.search(r"\tport = (\d+)", conf).group(1))
password = re.search(r'\tpassword = "([^"]*)"', conf).group(1)
name = re.search(r'\tname = "([^"]*)"', conf).group(1)
s = socket.create_connection(("127.0.0.1", port))
s.sendall(("PASS %s\r\nSERVER %s\r\n" % (password, name)).encode())
signal.pause()
EOF
} >"$work/bin/anope"
# The shipped configuration as far as it is changed: each text the copy replaces, once.
printf '\tvalue = "services.example.com"\n\tport = 7000\n\tpassword = "mypassword"\n\tname = "services.example.com"\n\tpid = "/var/run/anope/anope.pid"\n\tmotd = "/etc/anope/services.motd"\n\tname = "inspircd3"\n\tnicklen = 31\n\tusemail = yes\n' >"$work/anope-conf/services.conf"
printf '\tforceemail = yes\n\tregdelay = 30s\n' >"$work/anope-conf/nickserv.conf"
echo "the greeting" >"$work/anope-conf/services.motd"
# The program: records its arguments, whether the network takes connections, the XDG variables
# it was given and the settings it finds, as Kestrin would find them. It ends with the status
# KESTRIN_EXIT or $work/kestrin-exit names; with $work/kestrin-waits it waits for SIGTERM.
cat >"$work/bin/kestrin" <<EOF
#!$(command -v bash)
echo \$\$ >"$work/kestrin.pid"
{
  echo "args \$*"
  port=\$(sed -n 's/^\tPorts = //p' "\${LOCALNET_DIR:-build/run/localnet}/ngircd.conf")
  if (exec 3<>"/dev/tcp/127.0.0.1/\$port") 2>/dev/null; then echo "network up"; fi
  if grep -qx linked "$work/ngircd.log" 2>/dev/null; then echo "services up"; fi
  env | grep '^XDG_'
  cat "\${KESTRIN_CONFIG_DIR:-\$HOME/.config/kestrin}/HKEY_CURRENT_USER.reg" 2>/dev/null
} >"$work/kestrin.log"
if [ -e "$work/kestrin-waits" ]; then
  trap 'echo terminated >>"$work/kestrin.log"; exit 0' TERM
  touch "$work/kestrin-waiting"
  while :; do sleep 0.05; done
fi
exit \${KESTRIN_EXIT:-\$(cat "$work/kestrin-exit" 2>/dev/null || echo 0)}
EOF
chmod +x "$work/bin/ngircd" "$work/bin/anope" "$work/bin/kestrin"

# Runs localnet_run in a shell of its own with a fresh network folder; its status comes back.
run_localnet() {
  rm -f "$work/ngircd.log" "$work/ngircd.pid" "$work/anope.log" "$work/anope.pid" "$work/kestrin.log"
  (
    set -euo pipefail
    source "$root/scripts/localnet.sh"
    localnet_run "$@"
  ) 2>"$work/stderr"
}

export KESTRIN_CONFIG_DIR=$work/config
export LOCALNET_DIR=$work/net
export ANOPE=$work/bin/anope ANOPE_CONF=$work/anope-conf ANOPE_MODULES=$work/anope-modules

if [ "$mode" = real ]; then
  # A newcomer's first connection: the greeting tells what to do, the channel has its topic, and
  # NickServ registers the nick (when anope is installed).
  if ! command -v ngircd >/dev/null && [ ! -x /usr/sbin/ngircd ]; then
    echo "SKIP: ngircd is not installed"
    exit 0
  fi
  services=no
  [ -x /usr/sbin/anope ] && [ -e /etc/anope/services.conf ] && services=yes
  [ $services = no ] && echo "NOTE: anope is not installed (Debian package \"anope\"): services not tested"
  unset NGIRCD ANOPE ANOPE_CONF ANOPE_MODULES
  export LOCALNET_PORT=$(free_port)
  cat >"$work/bin/client" <<EOF
#!$(command -v python3)
import os, re, socket, sys, time
conf = open(os.environ["LOCALNET_DIR"] + "/ngircd.conf").read()
port = int(re.search(r"Ports = (\d+)", conf).group(1))
s = socket.create_connection(("127.0.0.1", port), timeout=10)
s.sendall(b"NICK newbie\r\nUSER newbie 0 * :Newcomer\r\n")
data = b""
def until(text):
    global data
    # Services set nicks in bold.
    while (" %s " % text if text.isdigit() else text).encode() not in data.replace(b"\x02", b""):
        try:
            more = s.recv(4096)
        except OSError:
            break
        if not more: break
        data += more
until("376")
s.sendall(b"JOIN #kestrin\r\n")
until("366")
# With services: a line to NickServ ($1) and the text ($2) its answer must hold.
if len(sys.argv) > 2:
    s.sendall(("PRIVMSG NickServ :%s\r\n" % sys.argv[1]).encode())
    until(sys.argv[2])
s.sendall(b"QUIT\r\n")
# The server closes first, as it does after a QUIT: its end of the connection waits out TIME_WAIT.
while True:
    more = s.recv(4096)
    if not more: break
    data += more
open("$work/client.log", "wb").write(data)
EOF
  chmod +x "$work/bin/client"
  asks=()
  [ $services = yes ] && asks=("REGISTER secret-pw newbie@example.net" "Nickname newbie registered.")
  run_localnet "$work/bin/client" "${asks[@]}" || fail "the client's run failed: $(cat "$work/stderr")"
  log=$(tr -d '\002' <"$work/client.log" 2>/dev/null)
  if [ $services = yes ]; then
    grep -q ":NickServ!services@services.kestrin.localnet NOTICE newbie :Nickname newbie registered." <<<"$log" ||
      fail "NickServ did not register the nick: $log $(cat "$work/stderr")"
    grep -q "anope is not installed\|did not start" "$work/stderr" && fail "services not started: $(cat "$work/stderr")"
  fi
  grep -q "372 newbie :- Welcome to Kestrin's own IRC network" <<<"$log" || fail "no greeting in: $log"
  grep -q "/join #kestrin" <<<"$log" || fail "the greeting does not say how to join: $log"
  grep -q "332 newbie #kestrin :Welcome to Kestrin!" <<<"$log" || fail "no topic in: $log"
  listening "$LOCALNET_PORT" && fail "the network still runs after the program ended"
  grep -qi "join button" "$LOCALNET_DIR/motd" && fail "the greeting invites the join button"

  # A second run while the last one's connection waits out TIME_WAIT on the port: the network
  # keeps its port, so the server entry that the first run made still reaches it.
  time_wait=$(awk -v p="$(printf ':%04X' "$LOCALNET_PORT")" '$2 ~ p"$" && $4 == "06"' /proc/net/tcp)
  [ -n "$time_wait" ] || fail "the first run left no connection in TIME_WAIT on port $LOCALNET_PORT"
  cp "$KESTRIN_CONFIG_DIR/HKEY_CURRENT_USER.reg" "$work/before.reg"
  # The services keep what was registered from run to run.
  [ $services = yes ] && asks=("INFO newbie" "Registered:")
  run_localnet "$work/bin/client" "${asks[@]}" || fail "the second run failed: $(cat "$work/stderr")"
  [ $services = yes ] && ! grep -q ":NickServ!services@services.kestrin.localnet NOTICE newbie :.*Registered:" "$work/client.log" &&
    fail "the registration was lost: $(cat "$work/client.log")"
  [ -e "$LOCALNET_DIR/services/data/anope.pid" ] && ! gone "$(cat "$LOCALNET_DIR/services/data/anope.pid")" &&
    fail "the services still run after the program ended"
  grep -qx $'\tPorts = '"$LOCALNET_PORT" "$LOCALNET_DIR/ngircd.conf" ||
    fail "the second run left port $LOCALNET_PORT: $(grep Ports "$LOCALNET_DIR/ngircd.conf")"
  grep -q "372 newbie :- Welcome" "$work/client.log" || fail "no greeting on the second run"
  cmp -s "$work/before.reg" "$KESTRIN_CONFIG_DIR/HKEY_CURRENT_USER.reg" || fail "the second run changed the settings"
  [ $failures -eq 0 ] && echo "PASS: real network"
  exit $((failures != 0))
fi

if [ "$mode" = whole ]; then
  # A copy of the repository's scripts; the build is a stand-in that puts the program in place.
  tree=$work/whole
  mkdir -p "$tree/scripts"
  cp "$root/run" "$tree/"
  cp "$root/scripts/localnet.sh" "$root/scripts/packages.sh" "$tree/scripts/"
  calls=$work/calls
  # Packages named in $work/missing are not installed. Builtins only: it runs once a package.
  cat >"$work/bin/dpkg-query" <<EOF
#!$(command -v bash)
while read -r name; do
  [ "\$name" = "\${@: -1}" ] && exit 1
done <"$work/missing"
printf 'install ok installed'
EOF
  cat >"$work/bin/apt-get" <<EOF
#!$(command -v bash)
echo "apt-get \$* sudo=\${VIA_SUDO:-no}" >>"$calls"
case " \$* " in *" install "*) [ -e "$work/apt-fails" ] && exit 100 ;; esac
exit 0
EOF
  # Clears the environment as the real one does; refuses when $work/sudo-refuses exists.
  cat >"$work/bin/sudo" <<EOF
#!$(command -v bash)
echo "sudo \$*" >>"$calls"
if [ -e "$work/sudo-refuses" ]; then
  echo "\$USER is not in the sudoers file.  This incident will be reported." >&2
  exit 1
fi
exec env -i PATH="\$PATH" VIA_SUDO=yes "\$@"
EOF
  cat >"$work/bin/id" <<EOF
#!$(command -v bash)
[ "\$*" = -u ] && exec cat "$work/uid"
exec /usr/bin/id "\$@"
EOF
  cat >"$work/bin/cmake" <<EOF
#!$(command -v bash)
echo "cmake \$*" >>"$calls"
case " \$* " in
  *" --build "*)
    [ -e "$work/build-fails" ] && exit 1
    mkdir -p build/run/client && cp "$work/bin/kestrin" build/run/client/kestrin ;;
esac
exit 0
EOF
  chmod +x "$work/bin"/*
  port=$(free_port)

  # Prepares ./run as a newcomer starts it: a fresh home, none of the XDG variables, user id $1,
  # two packages missing; the files that made the last case fail are gone.
  prepare() {
    reap_leftovers
    echo "$1" >"$work/uid"
    rm -rf "$work/home" "$tree/build"
    rm -f "$calls" "$work"/ngircd.* "$work"/anope.* "$work"/kestrin.* "$work"/kestrin-* "$work"/*-fails \
      "$work/ngircd-ignores-term" "$work/sudo-refuses"
    mkdir -p "$work/home"
    echo "xvfb irssi" | tr ' ' '\n' >"$work/missing"
  }
  newcomer=(env -i HOME="$work/home" PATH="$work/bin:/usr/bin:/bin" USER=ann DISPLAY=:7 LOCALNET_PORT="$port"
    ANOPE="$ANOPE" ANOPE_CONF="$ANOPE_CONF" ANOPE_MODULES="$ANOPE_MODULES" bash "$tree/run")
  start_run() {
    "${newcomer[@]}" 2>"$work/stderr"
  }
  # The network and its services that ./run started have gone (when it started them).
  network_gone() {
    { [ ! -e "$work/ngircd.pid" ] || gone "$(cat "$work/ngircd.pid")"; } &&
      { [ ! -e "$work/anope.pid" ] || gone "$(cat "$work/anope.pid")"; }
  }

  # A newcomer's first run, as root and as a user with sudo.
  for who in root user; do
    uid=0 via=no
    [ $who = user ] && uid=1000 via=yes
    prepare $uid
    start_run
    status=$?
    [ $status -eq 0 ] || fail "$who: ./run ended with $status: $(cat "$work/stderr")"
    grep -q "unbound variable" "$work/stderr" && fail "$who: $(cat "$work/stderr")"
    grep -qx "apt-get .*install .*xvfb irssi sudo=$via" "$calls" ||
      fail "$who: the missing packages were not installed (through sudo: $via): $(cat "$calls")"
    grep -q "^cmake --build build/run" "$calls" || fail "$who: no build"
    kestrin=$(cat "$work/kestrin.log" 2>/dev/null)
    grep -qx "network up" <<<"$kestrin" || fail "$who: the program ran without the network: $kestrin"
    grep -qx "services up" <<<"$kestrin" || fail "$who: the program ran without the services: $(cat "$work/stderr")"
    grep -q "^XDG_" <<<"$kestrin" && fail "$who: the program was given XDG variables: $kestrin"
    grep -qx '"Server1"="127.0.0.1"' <<<"$kestrin" || fail "$who: no first server in the settings: $kestrin"
    grep -qx "\"Port1\"=dword:$(printf '%08x' "$port")" <<<"$kestrin" || fail "$who: the first server's port: $kestrin"
    grep -qx '"Name1"="ann"' <<<"$kestrin" || fail "$who: no nickname: $kestrin"
    [ -e "$work/home/.config/kestrin/HKEY_CURRENT_USER.reg" ] || fail "$who: no settings in ~/.config/kestrin"
    network_gone || fail "$who: the network still runs after the program ended"
  done

  # Sudo refuses: the user learns what to ask an administrator for; nothing is built or started.
  prepare 1000
  touch "$work/sudo-refuses"
  start_run
  status=$?
  [ $status -ne 0 ] || fail "./run went on after sudo refused"
  grep -q "apt-get install --no-install-recommends xvfb irssi$" "$work/stderr" ||
    fail "no administrator's command for the missing packages: $(cat "$work/stderr")"
  grep -q "^cmake" "$calls" && fail "./run built after sudo refused"
  [ -e "$work/ngircd.log" ] && fail "./run started the network after sudo refused"

  # Whichever step fails, nothing that ./run started stays behind.
  for step in packages build network services settings client stubborn-network terminated; do
    prepare 0
    want=fails ran=no
    case $step in
      packages) touch "$work/apt-fails" ;;
      build) touch "$work/build-fails" ;;
      network) touch "$work/ngircd-fails"; want=0 ran=yes ;;
      services) touch "$work/anope-fails"; want=0 ran=yes ;;
      settings) touch "$work/home/.config" ;;
      client) echo 3 >"$work/kestrin-exit"; want=3 ran=yes ;;
      stubborn-network) touch "$work/ngircd-ignores-term"; want=0 ran=yes ;;
      terminated) touch "$work/kestrin-waits"; want=143 ran=yes ;;
    esac
    if [ $step = terminated ]; then
      "${newcomer[@]}" 2>"$work/stderr" &
      run=$!
      for _ in $(seq 400); do [ -e "$work/kestrin-waiting" ] && break; sleep 0.05; done
      kill -TERM "$run"
      wait "$run"
    else
      start_run
    fi
    status=$?
    case $want in
      fails) [ $status -ne 0 ] || fail "$step: ./run ended with 0" ;;
      *) [ $status -eq "$want" ] || fail "$step: ./run ended with $status, not $want: $(cat "$work/stderr")" ;;
    esac
    if [ $ran = yes ]; then
      [ -e "$work/kestrin.log" ] || fail "$step: the program did not start"
    else
      [ -e "$work/kestrin.log" ] && fail "$step: the program started"
    fi
    [ -e "$work/kestrin.pid" ] && ! gone "$(cat "$work/kestrin.pid")" && fail "$step: the program still runs"
    network_gone || fail "$step: the network still runs"
  done
  grep -qx terminated "$work/kestrin.log" || fail "terminated: the program was not asked to end"

  [ $failures -eq 0 ] && echo "PASS: whole ./run"
  exit $((failures != 0))
fi

export NGIRCD=$work/bin/ngircd

if [ "$mode" = port7000 ]; then
  # The port of the wizard's and the server list's local network. Another test may hold it for a
  # while (CTest's lock covers this project's tests only).
  unset LOCALNET_PORT
  for _ in $(seq 1200); do listening 7000 || break; sleep 0.1; done
  listening 7000 && { echo "FAIL: port 7000 stayed taken by another program" >&2; exit 1; }
  settings=$KESTRIN_CONFIG_DIR/HKEY_CURRENT_USER.reg
  run_localnet "$work/bin/kestrin" || fail "a run on port 7000 failed: $(cat "$work/stderr")"
  grep -qx $'\tPorts = 7000' "$LOCALNET_DIR/ngircd.conf" || fail "the network is not on port 7000"
  grep -qx '"Port1"=dword:00001b58' "$work/kestrin.log" || fail "the first server is not on port 7000: $(cat "$work/kestrin.log")"
  grep -q "taken" "$work/stderr" && fail "a free port 7000 was said to be taken: $(cat "$work/stderr")"

  # Taken: said, a free port instead, and the first server follows it there; then back.
  hold 7000
  run_localnet "$work/bin/kestrin" || fail "a run with port 7000 taken failed: $(cat "$work/stderr")"
  other=$(sed -n 's/^\tPorts = //p' "$LOCALNET_DIR/ngircd.conf")
  [ "$other" != 7000 ] || fail "the network shares the taken port 7000"
  grep -q "port 7000 is taken (another program listens there): the local network uses port $other instead" "$work/stderr" ||
    fail "the taken port was not told: $(cat "$work/stderr")"
  grep -qx "\"Port1\"=dword:$(printf %08x "$other")" "$work/kestrin.log" || fail "the first server did not follow to $other"
  grep -qx "network up" "$work/kestrin.log" || fail "no network on port $other"
  release
  run_localnet "$work/bin/kestrin" || fail "a run with port 7000 free again failed: $(cat "$work/stderr")"
  grep -qx $'\tPorts = 7000' "$LOCALNET_DIR/ngircd.conf" || fail "the network did not come back to port 7000"
  grep -qx '"Port1"=dword:00001b58' "$settings" || fail "the first server did not come back to port 7000: $(cat "$settings")"
  [ $failures -eq 0 ] && echo "PASS: port 7000"
  exit $((failures != 0))
fi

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
mkdir -p "$work/bin/Plug-ins" && : >"$work/bin/Plug-ins/Fractal.KestrinPlugIn"
USER=ann KESTRIN_EXIT=3 run_localnet "$work/bin/kestrin" one "two words"
status=$?
[ $status -eq 3 ] || fail "the program's status 3 came back as $status"
kestrin=$(cat "$work/kestrin.log" 2>/dev/null)
grep -qx "args one two words" <<<"$kestrin" || fail "the program's arguments: $kestrin"
grep -qx "network up" <<<"$kestrin" || fail "the network did not take connections while the program ran"
grep -qx '"Server1"="127.0.0.1"' <<<"$kestrin" || fail "no first server in the settings: $kestrin"
grep -qx "\"Port1\"=dword:$(printf '%08x' "$port")" <<<"$kestrin" || fail "the first server's port is not $port: $kestrin"
grep -qx '"Name1"="ann"' <<<"$kestrin" || fail "no nickname for the newcomer: $kestrin"
grep -qx '"00000000"="Plug-ins\\\\Fractal.KestrinPlugIn"' "$KESTRIN_CONFIG_DIR/HKEY_CURRENT_USER.reg" ||
  fail "the first run did not install Fractal: $(cat "$KESTRIN_CONFIG_DIR/HKEY_CURRENT_USER.reg")"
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
# The services: linked before the program started, with the password both sides were given, as
# the local network needs them; stopped with the network; the program's settings name them.
grep -qx "services up" <<<"$kestrin" || fail "the program started before the services linked: $(cat "$work/stderr")"
grep -q "/ns, /cs, /ChanInfo and /NickInfo work there" "$work/stderr" || fail "the services were not announced"
grep -q "^stopped" "$work/anope.log" || fail "the services were not stopped when the program ended"
services=$LOCALNET_DIR/services/conf
for line in $'\tport = '"$port" $'\tname = "ngircd"' $'\tnicklen = 9' $'\tusemail = no' \
  $'\tvalue = "services.kestrin.localnet"' $'\tname = "services.kestrin.localnet"' \
  $'\tpid = "'"$LOCALNET_DIR"'/services/data/anope.pid"' $'\tmotd = "'"$LOCALNET_DIR"'/services/conf/services.motd"'; do
  grep -qxF "$line" "$services/services.conf" || fail "the services' configuration lacks '$line': $(cat "$services/services.conf")"
done
grep -qxF $'\tforceemail = no' "$services/nickserv.conf" && grep -qxF $'\tregdelay = 1s' "$services/nickserv.conf" ||
  fail "NickServ's configuration: $(cat "$services/nickserv.conf")"
cmp -s "$services/services.motd" "$ANOPE_CONF/services.motd" || fail "the shipped files were not all copied"
link=$(sed -n 's/^\tMyPassword = //p' "$conf")
[ ${#link} -ge 16 ] || fail "the services' link has a weak password: '$link'"
grep -qxF $'\tpassword = "'"$link"'"' "$services/services.conf" || fail "the services do not have the link's password"
[ "$(stat -c %a "$services/services.conf")" = 600 ] || fail "the services' configuration is open to others"
for value in '"Host"=""' '"SenderHost"="services.kestrin.localnet"' '"IdentifyDomain"="127.0.0.1"'; do
  grep -qxF "$value" <<<"$kestrin" || fail "the first run did not set $value for the services: $kestrin"
done
grep -qx '\[HKEY_CURRENT_USER\\Software\\Orvanne\\Kestrin\\Services\]' <<<"$kestrin" || fail "no Services section: $kestrin"

# 3. Later runs leave the settings alone.
settings=$KESTRIN_CONFIG_DIR/HKEY_CURRENT_USER.reg
echo '; the user was here' >>"$settings"
cp "$settings" "$work/before.reg"
run_localnet "$work/bin/kestrin" || fail "a second run failed"
cmp -s "$settings" "$work/before.reg" || fail "a second run changed the settings"

# 4. A wanted port that another server holds gives way to a free one, and the server entry that
#    ./run made follows the network there before the program starts; every other byte stays.
dword() { printf 'dword:%08x' "$1"; }
hold "$port"
run_localnet "$work/bin/kestrin" || fail "a run with the wanted port taken failed"
taken=$(sed -n 's/^\tPorts = //p' "$conf")
[ -n "$taken" ] && [ "$taken" != "$port" ] || fail "the network took the busy port $port (got '$taken')"
grep -q "port $port is taken (another program listens there): the local network uses port $taken instead" "$work/stderr" ||
  fail "the taken port was not told: $(cat "$work/stderr")"
grep -qx "network up" "$work/kestrin.log" || fail "no network on the other port"
sed "s/^\"Port1\"=$(dword "$port")\$/\"Port1\"=$(dword "$taken")/" "$work/before.reg" >"$work/expected.reg"
cmp -s "$settings" "$work/expected.reg" ||
  fail "the entry did not follow the network to $taken alone: $(diff "$work/expected.reg" "$settings")"
grep -qx "\"Port1\"=$(dword "$taken")" "$work/kestrin.log" || fail "the program started before the entry moved"
release

# 5. Once the wanted port is free again the network goes back there, and the entry with it; a
#    further run on the same port changes nothing.
cp "$settings" "$work/before.reg"
run_localnet "$work/bin/kestrin" || fail "a run on the freed port failed"
grep -qx $'\tPorts = '"$port" "$conf" || fail "the network stayed on $taken: $(grep Ports "$conf")"
sed "s/^\"Port1\"=$(dword "$taken")\$/\"Port1\"=$(dword "$port")/" "$work/before.reg" >"$work/expected.reg"
cmp -s "$settings" "$work/expected.reg" || fail "the entry did not come back to $port: $(diff "$work/expected.reg" "$settings")"
grep -q "moves with the local network from port $taken to port $port" "$work/stderr" || fail "the move was not told: $(cat "$work/stderr")"
cp "$settings" "$work/before.reg"
run_localnet "$work/bin/kestrin" || fail "a run on the same port failed"
cmp -s "$settings" "$work/before.reg" || fail "a run on the same port changed the settings"

# 6. Only an entry that ./run made moves: 127.0.0.1 with the network's last port, in Kestrin's
#    servers. "@MOVE@" is that port where it must follow the network, "@STAY@" where it must not.
header='Windows Registry Editor Version 5.00'
key='[HKEY_CURRENT_USER\Software\Orvanne\Kestrin\Servers]'
cases=(
  "a server of the user's on that port|$header\n\n$key\n\"Server1\"=\"irc.example.net\"\n\"Port1\"=@STAY@\n"
  "the user's own local server|$header\n\n$key\n\"Server1\"=\"127.0.0.1\"\n\"Port1\"=dword:00001b58\n"
  "./run's entry second, line ends kept|$header\r\n\r\n[HKEY_CURRENT_USER\\Software\\Orvanne\\Kestrin\\Misc]\r\n\"Port1\"=@STAY@\r\n\r\n$key\r\n\"Server1\"=\"irc.example.net\"\r\n\"Port1\"=@STAY@\r\n\"Server2\"=\"127.0.0.1\"\r\n\"Port2\"=@MOVE@\r\n"
  "names in another case|$header\n\n[hkey_current_user\\software\\orvanne\\kestrin\\SERVERS]\n\"SERVER1\"=\"127.0.0.1\"\n\"port1\"=@MOVE@\n; note\n"
  "another program's servers|$header\n\n[HKEY_CURRENT_USER\\Software\\Other\\Servers]\n\"Server1\"=\"127.0.0.1\"\n\"Port1\"=@STAY@\n"
)
hold "$port"
for case in "${cases[@]}"; do
  name=${case%%|*}
  printf '%b' "${case#*|}" | sed "s/@STAY@\|@MOVE@/$(dword "$port")/" >"$settings"
  echo "$port" >"$LOCALNET_DIR/port"
  run_localnet "$work/bin/kestrin" || fail "$name: the run failed"
  taken=$(sed -n 's/^\tPorts = //p' "$conf")
  printf '%b' "${case#*|}" | sed "s/@STAY@/$(dword "$port")/; s/@MOVE@/$(dword "$taken")/" >"$work/expected.reg"
  cmp -s "$settings" "$work/expected.reg" || fail "$name: $(diff "$work/expected.reg" "$settings" | cat -A)"
done

# 7. Never under a Kestrin that keeps its settings there: it would write its own over the change.
#    The port it knows stays the one remembered, so a later run goes back to it.
printf '%s\n\n%s\n"Server1"="127.0.0.1"\n"Port1"=%s\n' "$header" "$key" "$(dword "$port")" >"$settings"
cp "$settings" "$work/before.reg"
echo "$port" >"$LOCALNET_DIR/port"
mkdir -p "$work/running"
printf '#!%s\nwhile :; do sleep 1; done\n' "$(command -v bash)" >"$work/running/kestrin"
chmod +x "$work/running/kestrin"
(cd / && exec env KESTRIN_CONFIG_DIR="$KESTRIN_CONFIG_DIR" "$work/running/kestrin") &
running=$!
run_localnet "$work/bin/kestrin" || fail "a run beside a running Kestrin failed"
kill "$running"
cmp -s "$settings" "$work/before.reg" || fail "the settings changed under a running Kestrin"
grep -q "connect to port $(sed -n 's/^\tPorts = //p' "$conf")" "$work/stderr" ||
  fail "the user was not told where the network went: $(cat "$work/stderr")"
[ "$(cat "$LOCALNET_DIR/port")" = "$port" ] || fail "the port the entry has was forgotten"
release

# 8. Without a network the program starts all the same, and a first run writes no settings.
rm -rf "$KESTRIN_CONFIG_DIR"
NGIRCD=$work/bin/missing run_localnet "$work/bin/kestrin"
status=$?
[ $status -eq 0 ] || fail "without a network the program's run failed ($status)"
[ -e "$work/kestrin.log" ] || fail "without a network the program did not start"
[ -e "$KESTRIN_CONFIG_DIR/HKEY_CURRENT_USER.reg" ] && fail "settings were written for a network that did not start"
grep -q "did not start" "$work/stderr" || fail "the failed start was not reported: $(cat "$work/stderr")"

# 9. Without services the network runs all the same, and the user is told why there are none;
#    nothing of theirs stays behind.
changed=$work/anope-changed
mkdir -p "$changed"
cp "$ANOPE_CONF"/* "$changed/"
sed -i 's/nicklen = 31/nicklen = 32/' "$changed/services.conf"
services_cases=(
  "not installed|ANOPE=$work/bin/missing|anope is not installed: the local network has no services"
  "no configuration|ANOPE_CONF=$work/nowhere|anope is not installed: the local network has no services"
  "a changed configuration|ANOPE_CONF=$changed|does not hold \"nicklen = 31\" exactly once"
  "ends at once|ANOPE_FAILS=1|the local network's services did not start"
)
for case in "${services_cases[@]}"; do
  IFS='|' read -r name setting said <<<"$case"
  rm -f "$work/anope-fails"
  [ "$setting" = ANOPE_FAILS=1 ] && touch "$work/anope-fails"
  (export "$setting"; run_localnet "$work/bin/kestrin")
  status=$?
  [ $status -eq 0 ] || fail "services $name: the run failed ($status)"
  grep -qx "network up" "$work/kestrin.log" || fail "services $name: the program ran without the network"
  grep -qF "$said" "$work/stderr" || fail "services $name: not told '$said': $(cat "$work/stderr")"
  grep -q "work there" "$work/stderr" && fail "services $name: services were announced"
  [ -e "$work/anope.pid" ] && ! gone "$(cat "$work/anope.pid")" && fail "services $name: the services still run"
done
rm -f "$work/anope-fails"
# The network's folder as ./run names it, relative to the source tree: the services find theirs.
(cd "$work" && export LOCALNET_DIR=relative-net && run_localnet "$work/bin/kestrin")
grep -q "work there" "$work/stderr" || fail "services under a relative folder: not started: $(cat "$work/stderr")"

# 10. The newcomer's nickname comes from the login name.
source "$root/scripts/localnet.sh"
for pair in "ann:ann" "9ann.lee:annlee" "Bartholomew_Long:Bartholom" ":newcomer" "1234:newcomer"; do
  got=$(USER=${pair%%:*} LOGNAME= localnet_nickname)
  [ "$got" = "${pair#*:}" ] || fail "nickname for '${pair%%:*}' is '$got', not '${pair#*:}'"
done

[ $failures -eq 0 ] && echo "PASS"
exit $((failures != 0))
