#!/usr/bin/env bash
# Installs the Debian packages Kestrin needs to build, run and test, when any is
# missing. Silent when everything is present. Works as root and as a user with
# sudo. Services the packages ship are not started: while apt-get runs,
# invoke-rc.d is answered by a policy-rc.d that refuses (101), and that policy
# is removed again afterwards when this script put it there.
set -euo pipefail

PACKAGES=(
  cmake ninja-build g++ pkg-config
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  zlib1g-dev libfreetype-dev libfontconfig-dev fonts-liberation fonts-dejavu-core
  libsdl2-dev libsdl2-mixer-dev
  clang libclang-rt-14-dev
  ngircd anope xvfb libx11-dev libxtst6 openbox xclip x11-utils tmux irssi weechat-headless weechat-plugins
  python3 xdg-utils desktop-file-utils
)

# Held packages count as installed; removed or half-installed ones do not. With
# more than one architecture installed the statuses come one after another.
installed() {
  local status
  status=$(dpkg-query -W -f='${Status}' "$1" 2>/dev/null) || return 1
  [[ $status == *" ok installed" ]]
}

missing=()
for p in "${PACKAGES[@]}"; do
  installed "$p" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing missing packages: ${missing[*]}" >&2

# Without root, and sudo will not give it: only an administrator can install them.
ask_admin() {
  cat >&2 <<EOF
$0: these Debian packages are missing: ${missing[*]}
    Installing them needs root, and $1.
    Ask an administrator to install them, with this command run as root:
        apt-get install --no-install-recommends ${missing[*]}
EOF
  exit 1
}

# As root the commands run as they are; otherwise through sudo, asked once
# first (for the password, when it wants one) so that a refusal is told apart
# from a failed install. "env" carries the non-interactive front end past
# sudo's environment reset.
as_root=()
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || ask_admin "sudo is not installed"
  echo "Installing needs root: asking sudo." >&2
  sudo true || ask_admin "sudo refused"
  as_root=(sudo)
fi

POLICY=${KESTRIN_POLICY_RC:-/usr/sbin/policy-rc.d}
created_policy=
remove_policy() {
  if [ -n "$created_policy" ]; then "${as_root[@]}" rm -f "$POLICY"; fi
}
trap remove_policy EXIT
# A link there, even a dangling one, is the machine's own policy.
if [ ! -e "$POLICY" ] && [ ! -L "$POLICY" ]; then
  created_policy=1
  printf '#!/bin/sh\nexit 101\n' | "${as_root[@]}" tee "$POLICY" >/dev/null
  "${as_root[@]}" chmod 755 "$POLICY"
fi
# Changed configuration files keep their local version without asking.
apt=("${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -qq)
"${apt[@]}" update
"${apt[@]}" install -y --no-install-recommends \
  -o Dpkg::Options::=--force-confdef -o Dpkg::Options::=--force-confold "${missing[@]}" >&2
