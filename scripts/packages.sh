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
  ngircd anope xvfb
  python3 xdg-utils
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

# As root the commands run as they are; otherwise through sudo. "env" carries
# the non-interactive front end past sudo's environment reset.
as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)

POLICY=${KESTRIN_POLICY_RC:-/usr/sbin/policy-rc.d}
echo "Installing missing packages: ${missing[*]}" >&2
created_policy=
remove_policy() {
  if [ -n "$created_policy" ]; then "${as_root[@]}" rm -f "$POLICY"; fi
}
trap remove_policy EXIT
if [ ! -e "$POLICY" ]; then
  printf '#!/bin/sh\nexit 101\n' | "${as_root[@]}" tee "$POLICY" >/dev/null
  created_policy=1
  "${as_root[@]}" chmod +x "$POLICY"
fi
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2
