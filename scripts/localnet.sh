# The local IRC network that ./run starts for the user to try Kestrin with: an ngircd on the
# loopback address only, with a channel "#kestrin" and a greeting, and anope's services (NickServ,
# ChanServ, MemoServ) linked to it; made Kestrin's first server on a first run. Sourced by ./run;
# every function can be used on its own (the tests do).
#
# Settings (environment, all optional):
#   LOCALNET_DIR    where the server's configuration and log go (default build/run/localnet)
#   LOCALNET_PORT   the port wanted, when no other server listens there (default 7000, the port
#                   of the local network in Kestrin's wizard and server list); otherwise a free one
#   NGIRCD          the server program (default: ngircd on PATH or in the sbin folders)
#   ANOPE           the services program (default: anope in the sbin folders)
#   ANOPE_CONF      the services' shipped configuration, copied and changed (default /etc/anope)
#   ANOPE_MODULES   the services' modules (default /usr/lib/anope)

LOCALNET_SERVER_NAME=kestrin.localnet
LOCALNET_CHANNEL='#kestrin'
LOCALNET_DEFAULT_PORT=7000
# The services' server; their bots are Nick!services@this name, which the settings name as the
# host their notices come from.
LOCALNET_SERVICES_NAME=services.kestrin.localnet
LOCALNET_PID=
LOCALNET_SERVICES_PID=
LOCALNET_CLIENT=

localnet_say() {
  printf 'run: %s\n' "$*" >&2
}

# Kestrin shows its windows on a desktop display; without one it would run unseen.
localnet_need_display() {
  if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    cat >&2 <<'EOF'
run: Kestrin needs a graphical display to show its windows, and there is none here
     (DISPLAY and WAYLAND_DISPLAY are both empty).
     Start it from a desktop session, or give it a virtual display, for example:
         xvfb-run ./run
EOF
    return 1
  fi
}

# The folder Kestrin keeps its settings in, as the program finds it. A desktop often sets none of
# the XDG variables.
localnet_config_dir() {
  local xdg=${XDG_CONFIG_HOME:-} home=${HOME:-}
  if [ -n "${KESTRIN_CONFIG_DIR:-}" ]; then
    printf '%s\n' "$KESTRIN_CONFIG_DIR"
  elif [ "${xdg#/}" != "$xdg" ]; then
    printf '%s\n' "$xdg/kestrin"
  else
    [ -n "$home" ] || home=$(getent passwd "$(id -u)" | cut -d: -f6) || home=
    printf '%s\n' "${home:-/tmp}/.config/kestrin"
  fi
}

localnet_ngircd() {
  if [ -n "${NGIRCD:-}" ]; then
    printf '%s\n' "$NGIRCD"
    return
  fi
  local found
  found=$(command -v ngircd 2>/dev/null) && { printf '%s\n' "$found"; return; }
  for found in /usr/sbin/ngircd /usr/local/sbin/ngircd /sbin/ngircd; do
    if [ -x "$found" ]; then
      printf '%s\n' "$found"
      return
    fi
  done
  return 1
}

# The port that the server entry ./run made points at, as far as ./run knows: remembered in the
# network's folder $1. Nothing when there is none.
localnet_last_port() {
  local port
  port=$(cat "$1/port" 2>/dev/null) || return 0
  case $port in '' | *[!0-9]* | ??????*) return 0 ;; esac
  if [ "$port" -ge 1 ] && [ "$port" -le 65535 ]; then printf '%s\n' "$port"; fi
}

# The port $1 when no other server listens there on the loopback address, else one the system
# picks. Tried as the server binds its own, with SO_REUSEADDR: a port whose last connections
# still wait out TIME_WAIT after the network stopped is free for it.
localnet_pick_port() {
  python3 - "$1" <<'EOF'
import socket, sys
def bound(port):
    s = socket.socket()
    try:
        s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        s.bind(("127.0.0.1", port))
        return s.getsockname()[1]
    except OSError:
        return 0
    finally:
        s.close()
print(bound(int(sys.argv[1])) or bound(0))
EOF
}

# Whether something accepts connections on the loopback port.
localnet_accepts() {
  (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null
}

# The server's configuration, greeting and log folder in $1, for port $2; with a password $3, the
# services may link to it with that password.
localnet_write_config() {
  local dir=$1 port=$2 link=${3:-}
  mkdir -p "$dir/conf.d"
  # Started as root, ngircd runs as "nobody", which must still read its files.
  chmod 755 "$dir" "$dir/conf.d"
  cat >"$dir/motd" <<EOF
Welcome to Kestrin's own IRC network. It runs on this computer only:
nobody else is here unless they use this computer too, so try anything.
To chat in $LOCALNET_CHANNEL, click the small white pane right of the five big buttons at the top, then type /join $LOCALNET_CHANNEL in the command line that opens and press Return.
Start a second Kestrin (or any IRC program) on port $port to have someone to talk to.
Change your nickname with /nick, and leave with /quit. Have fun!
EOF
  {
    printf '[Global]\n'
    printf '\tName = %s\n' "$LOCALNET_SERVER_NAME"
    printf '\tInfo = Kestrin local network\n'
    printf '\tAdminInfo1 = Kestrin local network\n'
    printf '\tAdminInfo2 = This computer\n'
    printf '\tAdminEMail = nobody@%s\n' "$LOCALNET_SERVER_NAME"
    printf '\tListen = 127.0.0.1\n'
    printf '\tPorts = %s\n' "$port"
    printf '\tMotdFile = %s/motd\n' "$dir"
    if [ "$(id -u)" -eq 0 ]; then printf '\tServerUID = 0\n\tServerGID = 0\n'; fi
    printf '[Limits]\n\tMaxConnectionsIP = 0\n'
    printf '[Options]\n\tIdent = no\n\tPAM = no\n\tDNS = no\n'
    # Keeps the system's configuration snippets out.
    printf '\tIncludeDir = %s/conf.d\n' "$dir"
    printf '[Channel]\n\tName = %s\n' "$LOCALNET_CHANNEL"
    printf '\tTopic = Welcome to Kestrin! Say hello; everything here stays on this computer.\n'
    printf '\tModes = tn\n'
    if [ -n "$link" ]; then
      # The services connect to it (Passive: it never tries to reach them).
      printf '[Server]\n\tName = %s\n' "$LOCALNET_SERVICES_NAME"
      printf '\tMyPassword = %s\n\tPeerPassword = %s\n\tPassive = yes\n' "$link" "$link"
    fi
  } >"$dir/ngircd.conf"
}

# The services program, when it is installed with its configuration and modules.
localnet_anope() {
  local conf=${ANOPE_CONF:-/etc/anope} modules=${ANOPE_MODULES:-/usr/lib/anope} found
  [ -e "$conf/services.conf" ] && [ -d "$modules" ] || return 1
  if [ -n "${ANOPE:-}" ]; then
    [ -x "$ANOPE" ] && printf '%s\n' "$ANOPE"
    return
  fi
  for found in /usr/sbin/anope /usr/local/sbin/anope /usr/bin/anope; do
    if [ -x "$found" ]; then
      printf '%s\n' "$found"
      return
    fi
  done
  return 1
}

# A password for the services' link, new on every run.
localnet_link_password() {
  od -An -N12 -tx1 /dev/urandom | tr -d ' \n'
}

# The services' configuration in $1/services: a copy of the shipped one (ANOPE_CONF) that links to
# the network on port $2 with the password $3, under the network's nick length, without mail and
# with a short wait before a new nick may register; their database beside it is kept. Each change must match exactly once, so that
# a changed package is reported rather than run with its example values.
localnet_write_services_config() {
  python3 - "${ANOPE_CONF:-/etc/anope}" "$1/services" "$2" "$3" "$LOCALNET_SERVICES_NAME" <<'EOF'
import os, shutil, sys
source, folder, port, password, name = sys.argv[1:]
edits = [
    ("services.conf", 'value = "services.example.com"', 'value = "%s"' % name),
    ("services.conf", "port = 7000", "port = %s" % port),
    ("services.conf", 'password = "mypassword"', 'password = "%s"' % password),
    ("services.conf", 'name = "services.example.com"', 'name = "%s"' % name),
    ("services.conf", 'pid = "/var/run/anope/anope.pid"', 'pid = "%s/data/anope.pid"' % folder),
    ("services.conf", 'motd = "/etc/anope/services.motd"', 'motd = "%s/conf/services.motd"' % folder),
    ("services.conf", 'name = "inspircd3"', 'name = "ngircd"'),
    # ngircd's nick length.
    ("services.conf", "nicklen = 31", "nicklen = 9"),
    ("services.conf", "usemail = yes", "usemail = no"),
    ("nickserv.conf", "forceemail = yes", "forceemail = no"),
    ("nickserv.conf", "\tregdelay = 30s", "\tregdelay = 1s"),
]
# Their database (registered nicks and channels) stays from run to run.
shutil.rmtree(os.path.join(folder, "conf"), ignore_errors=True)
for sub in ("conf", "data", "logs"):
    os.makedirs(os.path.join(folder, sub), mode=0o700, exist_ok=True)
files = {}
for entry in os.listdir(source):
    path = os.path.join(source, entry)
    if os.path.isfile(path):
        with open(path, "rb") as f:
            files[entry] = f.read().decode("utf-8", "surrogateescape")
for file, old, new in edits:
    text = files.get(file)
    if text is None:
        sys.exit("%s/%s is missing" % (source, file))
    if text.count(old) != 1:
        sys.exit('%s/%s does not hold "%s" exactly once' % (source, file, old.strip()))
    files[file] = text.replace(old, new)
for entry, text in files.items():
    fd = os.open(os.path.join(folder, "conf", entry), os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o600)
    with os.fdopen(fd, "wb") as f:
        f.write(text.encode("utf-8", "surrogateescape"))
EOF
}

# A nickname for a newcomer, made from the login name: letters, digits, "-" and "_", starting
# with a letter, at most nine characters.
localnet_nickname() {
  local name
  name=$(printf '%s' "${USER:-${LOGNAME:-}}" | tr -cd 'A-Za-z0-9_-' | sed 's/^[^A-Za-z]*//')
  printf '%s\n' "$(printf '%s' "${name:-newcomer}" | cut -c1-9)"
}

# On a first run (no settings of Kestrin's yet) the local network becomes the first server and
# the newcomer gets a nickname, so that connecting works at once. Later runs change nothing.
localnet_first_run_settings() {
  local port=$1 program=${2:-} dir file fractal
  fractal=${KESTRIN_HOME:-$(dirname "${program:-.}")}/Plug-ins/Fractal.KestrinPlugIn
  dir=$(localnet_config_dir)
  file=$dir/HKEY_CURRENT_USER.reg
  [ -e "$file" ] && return 0
  mkdir -p "$dir"
  chmod 700 "$dir"
  local tmp=$file.run-$$
  {
    printf 'Windows Registry Editor Version 5.00\n\n'
    printf '[HKEY_CURRENT_USER\\Software\\Orvanne\\Kestrin\\Nicknames]\n'
    printf '"Name1"="%s"\n\n' "$(localnet_nickname)"
    printf '[HKEY_CURRENT_USER\\Software\\Orvanne\\Kestrin\\Servers]\n'
    printf '"Server1"="127.0.0.1"\n'
    printf '"Port1"=dword:%08x\n' "$port"
    # The local network's services: bots addressed by nick alone (ngircd refuses nick@server),
    # their notices taken from the services' host, identified to on the loopback server.
    printf '\n[HKEY_CURRENT_USER\\Software\\Orvanne\\Kestrin\\Services]\n'
    printf '"Host"=""\n'
    printf '"SenderHost"="%s"\n' "$LOCALNET_SERVICES_NAME"
    printf '"IdentifyDomain"="127.0.0.1"\n'
    # The sample plug-in, so that /mandel works at once, where the build put it in the program
    # folder (a path the program takes relative to that folder).
    if [ -e "$fractal" ]; then
      printf '\n[HKEY_CURRENT_USER\\Software\\Orvanne\\Kestrin\\SC Plug-ins]\n'
      printf '"Count"=dword:00000001\n'
      printf '"00000000"="Plug-ins\\\\Fractal.KestrinPlugIn"\n'
    fi
  } >"$tmp"
  mv "$tmp" "$file"
  localnet_say "first run: Kestrin's first server is the local network (127.0.0.1 port $port)"
  [ -e "$fractal" ] && localnet_say "first run: the Fractal plug-in is installed (/mandel, /newton, /koch)"
  return 0
}

# Whether a running Kestrin keeps its settings in the folder $1: it would write its own over any
# change made under it.
localnet_settings_in_use() {
  python3 - "$1" <<'EOF'
import os, pwd, sys
want = os.path.realpath(sys.argv[1])
for pid in os.listdir("/proc"):
    if not pid.isdigit():
        continue
    proc = "/proc/" + pid
    try:
        with open(proc + "/comm") as f:
            if f.read().strip() != "kestrin":
                continue
        with open(proc + "/environ", "rb") as f:
            env = dict(e.split(b"=", 1) for e in f.read().split(b"\0") if b"=" in e)
        cwd = os.readlink(proc + "/cwd")
        uid = os.stat(proc).st_uid
    except OSError:
        continue
    folder = env.get(b"KESTRIN_CONFIG_DIR", b"").decode(errors="surrogateescape")
    if not folder:
        xdg = env.get(b"XDG_CONFIG_HOME", b"").decode(errors="surrogateescape")
        if xdg.startswith("/"):
            folder = xdg + "/kestrin"
        else:
            home = env.get(b"HOME", b"").decode(errors="surrogateescape")
            if not home:
                try:
                    home = pwd.getpwuid(uid).pw_dir
                except KeyError:
                    home = "/tmp"
            folder = home + "/.config/kestrin"
    if os.path.realpath(os.path.join(cwd, folder)) == want:
        sys.exit(0)
sys.exit(1)
EOF
}

# Points the server entries that ./run made (127.0.0.1 with the port $2) at the port $3 in the
# settings file $1, leaving every other byte as it was. The file is replaced whole (a temporary
# file, flushed, renamed over it), so a crash leaves the old or the new one. Status 0 when an
# entry moved, 3 when there was none, else 1.
localnet_move_server_entry() {
  python3 - "$1" "$2" "$3" <<'EOF'
import os, re, sys, tempfile
path = os.path.realpath(sys.argv[1])
old, new = int(sys.argv[2]), int(sys.argv[3])
servers = rb"hkey_current_user\software\orvanne\kestrin\servers"

def quoted(text):
    """The text of the quoted string that starts text, and where it ends; None when malformed."""
    out, pos = bytearray(), 1
    while pos < len(text):
        c = text[pos:pos + 1]
        pos += 1
        if c == b'"':
            return bytes(out), pos
        if c == b"\\":
            if text[pos:pos + 1] not in (b"\\", b'"'):
                return None
            c = text[pos:pos + 1]
            pos += 1
        out += c
    return None

with open(path, "rb") as f:
    lines = f.read().splitlines(keepends=True)
values = {}  # value name in lower case -> (line number, where its data starts, data)
inside = False
for number, raw in enumerate(lines):
    line = raw.rstrip(b"\r\n").rstrip(b" \t")
    if line.startswith(b"["):
        inside = line.endswith(b"]") and line[1:-1].lower() == servers
    elif inside and line.startswith(b'"'):
        name = quoted(line)
        if name and line[name[1]:name[1] + 1] == b"=":
            values[name[0].lower()] = (number, name[1] + 1, line[name[1] + 1:])
moved = 0
for name, (_, _, data) in list(values.items()):
    entry = re.fullmatch(rb"server(\d+)", name)
    port = values.get(b"port" + entry.group(1)) if entry else None
    if data != b'"127.0.0.1"' or not port:
        continue
    dword = re.fullmatch(rb"dword:([0-9a-fA-F]{1,8})", port[2])
    if not dword or int(dword.group(1), 16) != old:
        continue
    number, start, _ = port
    raw = lines[number]
    ending = raw[len(raw.rstrip(b"\r\n")):]
    lines[number] = raw[:start] + b"dword:%08x" % new + ending
    moved += 1
if not moved:
    sys.exit(3)
folder = os.path.dirname(path)
fd, tmp = tempfile.mkstemp(dir=folder, prefix=".run-")
try:
    with os.fdopen(fd, "wb") as f:
        f.write(b"".join(lines))
        f.flush()
        os.fsync(f.fileno())
    os.chmod(tmp, os.stat(path).st_mode & 0o7777)
    os.rename(tmp, path)
except BaseException:
    os.unlink(tmp)
    raise
dir_fd = os.open(folder, os.O_RDONLY)
try:
    os.fsync(dir_fd)
finally:
    os.close(dir_fd)
EOF
}

# Once the network runs on port $3 (its folder $1, its port of the last run $2): a first run
# gets its settings; when the port changed, the server entry that ./run made follows it. The
# port is remembered for the next run as the one that entry points at; when the entry could not
# follow, the user is told where to connect and the old port stays remembered.
localnet_settle_settings() {
  local dir=$1 last=$2 port=$3 config file status  # $4: the program, beside which its plug-ins lie
  config=$(localnet_config_dir)
  file=$config/HKEY_CURRENT_USER.reg
  if [ ! -e "$file" ]; then
    localnet_first_run_settings "$port" "${4:-}"
  elif [ -n "$last" ] && [ "$last" != "$port" ]; then
    if localnet_settings_in_use "$config"; then
      localnet_say "the local network is not on port $last as last time, and a Kestrin that is running keeps its settings in $config:"
      localnet_say "its local-network server stays on port $last; connect to port $port instead"
      return 0
    fi
    status=0
    localnet_move_server_entry "$file" "$last" "$port" || status=$?
    case $status in
      0) localnet_say "Kestrin's server 127.0.0.1 moves with the local network from port $last to port $port" ;;
      3) ;;
      *)
        localnet_say "could not point Kestrin's server 127.0.0.1 at port $port in $file;"
        localnet_say "connect to port $port instead"
        return 0
        ;;
    esac
  fi
  printf '%s\n' "$port" >"$dir/port"
}

# Starts the server from the configuration in $1 on port $2 and waits until it takes
# connections; its process id goes to LOCALNET_PID.
localnet_start() {
  local dir=$1 port=$2 ngircd
  LOCALNET_PID=
  if ! ngircd=$(localnet_ngircd); then
    localnet_say "ngircd is not installed: no local network this time"
    return 1
  fi
  "$ngircd" -n -f "$dir/ngircd.conf" >"$dir/ngircd.log" 2>&1 &
  LOCALNET_PID=$!
  local tries=0
  until localnet_accepts "$port"; do
    if ! localnet_alive "$LOCALNET_PID" || [ $tries -ge 100 ]; then
      localnet_say "the local network did not start; its log ($dir/ngircd.log) says:"
      sed 's/^/    /' "$dir/ngircd.log" >&2
      localnet_stop
      return 1
    fi
    tries=$((tries + 1))
    sleep 0.1
  done
}

# Starts the services from their configuration in $1/services, linked to the network (which must
# run) on port $2 with the password $3, and waits until the network has taken their burst; their
# process id goes to LOCALNET_SERVICES_PID. Without them the network works all the same.
localnet_start_services() {
  local dir=$1 port=$2 link=$3 anope why folder=$1/services
  LOCALNET_SERVICES_PID=
  if [ -z "$link" ] || ! anope=$(localnet_anope); then
    localnet_say "anope is not installed: the local network has no services this time (no /ns, /cs, /ChanInfo or"
    localnet_say "/NickInfo there); install the Debian package \"anope\" to have them"
    return 1
  fi
  if ! why=$(localnet_write_services_config "$dir" "$port" "$link" 2>&1); then
    localnet_say "the local network has no services this time: their configuration could not be made:"
    localnet_say "    $why"
    return 1
  fi
  "$anope" --nofork --confdir="$folder/conf" --dbdir="$folder/data" --logdir="$folder/logs" \
    --modulesdir="${ANOPE_MODULES:-/usr/lib/anope}" >"$folder/anope.log" 2>&1 &
  LOCALNET_SERVICES_PID=$!
  # Loading anope's modules takes seconds on a busy machine.
  local tries=0 synchronised="Synchronization with \"$LOCALNET_SERVICES_NAME\" done"
  until grep -qF "$synchronised" "$dir/ngircd.log" 2>/dev/null; do
    if ! localnet_alive "$LOCALNET_SERVICES_PID" || [ $tries -ge 600 ]; then
      localnet_say "the local network's services did not start; their log ($folder/anope.log) says:"
      tail -n 20 "$folder/anope.log" | sed 's/^/    /' >&2
      localnet_say "the network goes on without services"
      localnet_stop_services
      return 1
    fi
    tries=$((tries + 1))
    sleep 0.1
  done
}

localnet_stop_services() {
  [ -n "${LOCALNET_SERVICES_PID:-}" ] || return 0
  localnet_end_process "$LOCALNET_SERVICES_PID" 5
  LOCALNET_SERVICES_PID=
}

# Whether the process $1 runs; one that has ended but is not reaped yet does not.
localnet_alive() {
  local stat
  stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 1
  stat=${stat##*) }
  [ "${stat%% *}" != Z ]
}

# Ends the child process $1: SIGTERM, and SIGKILL when it is still there after $2 seconds; then
# reaps it.
localnet_end_process() {
  local pid=$1 tenths=$(($2 * 10))
  kill -TERM "$pid" 2>/dev/null || true
  while [ $tenths -gt 0 ] && localnet_alive "$pid"; do
    sleep 0.1
    tenths=$((tenths - 1))
  done
  if localnet_alive "$pid"; then kill -KILL "$pid" 2>/dev/null || true; fi
  wait "$pid" 2>/dev/null || true
}

# Ends the network, its services first.
localnet_stop() {
  localnet_stop_services
  [ -n "${LOCALNET_PID:-}" ] || return 0
  localnet_end_process "$LOCALNET_PID" 5
  LOCALNET_PID=
}

# Ends what localnet_run started: the program (given time to save its settings), then the network.
localnet_end() {
  if [ -n "${LOCALNET_CLIENT:-}" ]; then
    localnet_end_process "$LOCALNET_CLIENT" 10
    LOCALNET_CLIENT=
  fi
  localnet_stop
}

# Nothing started stays behind when this shell ends: not on an error, nor on a hangup, an
# interrupt or a termination.
localnet_end_on_exit() {
  trap localnet_end EXIT
  trap 'localnet_end; exit 129' HUP
  trap 'localnet_end; exit 130' INT
  trap 'localnet_end; exit 143' TERM
}

# Starts the local network, then the program $1 with the arguments that follow; stops the
# network when the program ends and gives back the program's exit status. Without a network
# (no ngircd, or it failed) the program starts all the same.
localnet_run() {
  local program=$1
  shift
  local dir=${LOCALNET_DIR:-build/run/localnet} last want port link= status=0
  # The services take their folders from the command line against a folder of their own, not
  # ours: every path handed on is whole.
  case $dir in /*) ;; *) dir=$PWD/$dir ;; esac
  localnet_end_on_exit
  last=$(localnet_last_port "$dir")
  want=${LOCALNET_PORT:-$LOCALNET_DEFAULT_PORT}
  port=$(localnet_pick_port "$want")
  if [ "$port" != "$want" ]; then
    localnet_say "port $want is taken (another program listens there): the local network uses port $port instead"
  fi
  if localnet_anope >/dev/null; then link=$(localnet_link_password); fi
  localnet_write_config "$dir" "$port" "$link"
  if localnet_start "$dir" "$port"; then
    localnet_say "local IRC network on 127.0.0.1 port $port, channel $LOCALNET_CHANNEL"
    if localnet_start_services "$dir" "$port" "$link"; then
      localnet_say "services on the local network: /ns, /cs, /ChanInfo and /NickInfo work there"
    fi
    localnet_settle_settings "$dir" "$last" "$port" "$program"
  fi
  # In the background, so that a signal to this shell is handled at once rather than once the
  # program has ended; with the interrupt keys of a program in the foreground.
  (
    trap - INT QUIT
    exec "$program" "$@"
  ) &
  LOCALNET_CLIENT=$!
  wait "$LOCALNET_CLIENT" || status=$?
  LOCALNET_CLIENT=
  localnet_stop
  trap - EXIT HUP INT TERM
  return $status
}
