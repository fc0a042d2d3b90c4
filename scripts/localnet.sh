# The local IRC network that ./run starts for the user to try Kestrin with: an ngircd on the
# loopback address only, with a channel "#kestrin" and a greeting, made Kestrin's first server on
# a first run. Sourced by ./run; every function can be used on its own (the tests do).
#
# Settings (environment, all optional):
#   LOCALNET_DIR    where the server's configuration and log go (default build/run/localnet)
#   LOCALNET_PORT   the port wanted, when it is free (default 6667; otherwise a free one)
#   NGIRCD          the server program (default: ngircd on PATH or in the sbin folders)

LOCALNET_SERVER_NAME=kestrin.localnet
LOCALNET_CHANNEL='#kestrin'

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

# The folder Kestrin keeps its settings in, as the program finds it.
localnet_config_dir() {
  if [ -n "${KESTRIN_CONFIG_DIR:-}" ]; then
    printf '%s\n' "$KESTRIN_CONFIG_DIR"
  elif [ "${XDG_CONFIG_HOME:-}" != "${XDG_CONFIG_HOME#/}" ]; then
    printf '%s\n' "$XDG_CONFIG_HOME/kestrin"
  else
    printf '%s\n' "${HOME:-/tmp}/.config/kestrin"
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

# The wanted port when nothing holds it on the loopback address, else one the system picks.
localnet_pick_port() {
  python3 - "${LOCALNET_PORT:-6667}" <<'EOF'
import socket, sys
def bound(port):
    s = socket.socket()
    try:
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

# The server's configuration, greeting and log folder in $1, for port $2.
localnet_write_config() {
  local dir=$1 port=$2
  mkdir -p "$dir/conf.d"
  # Started as root, ngircd runs as "nobody", which must still read its files.
  chmod 755 "$dir" "$dir/conf.d"
  cat >"$dir/motd" <<EOF
Welcome to Kestrin's own IRC network. It runs on this computer only:
nobody else is here unless they use this computer too, so try anything.
Join the channel $LOCALNET_CHANNEL to chat: type /join $LOCALNET_CHANNEL, or use the join button.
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
  } >"$dir/ngircd.conf"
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
  local port=$1 dir file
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
  } >"$tmp"
  mv "$tmp" "$file"
  localnet_say "first run: Kestrin's first server is the local network (127.0.0.1 port $port)"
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
    if ! kill -0 "$LOCALNET_PID" 2>/dev/null || [ $tries -ge 100 ]; then
      localnet_say "the local network did not start; its log ($dir/ngircd.log) says:"
      sed 's/^/    /' "$dir/ngircd.log" >&2
      localnet_stop
      return 1
    fi
    tries=$((tries + 1))
    sleep 0.1
  done
}

localnet_stop() {
  [ -n "${LOCALNET_PID:-}" ] || return 0
  kill "$LOCALNET_PID" 2>/dev/null || true
  wait "$LOCALNET_PID" 2>/dev/null || true
  LOCALNET_PID=
}

# Starts the local network, then the program $1 with the arguments that follow; stops the
# network when the program ends and gives back the program's exit status. Without a network
# (no ngircd, or it failed) the program starts all the same.
localnet_run() {
  local program=$1
  shift
  local dir=${LOCALNET_DIR:-build/run/localnet} port status=0
  port=$(localnet_pick_port)
  localnet_write_config "$dir" "$port"
  if localnet_start "$dir" "$port"; then
    localnet_say "local IRC network on 127.0.0.1 port $port, channel $LOCALNET_CHANNEL"
    localnet_first_run_settings "$port"
  fi
  trap localnet_stop EXIT
  "$program" "$@" || status=$?
  localnet_stop
  trap - EXIT
  return $status
}
