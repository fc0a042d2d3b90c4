#!/usr/bin/env bash
# The install step (scripts/packages.sh) run against stand-ins: dpkg-query,
# apt-get, sudo and id are small scripts that log how they were called, and
# PATH holds nothing else but the few real tools the scripts need, so no real
# package tool can be reached. The stand-in sudo clears the environment as the
# real one does, so apt-get sees only what is passed through it explicitly.
#   usage: packages_test.sh <path of packages.sh>
set -uo pipefail

script=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
bin=$work/bin
tools=$work/tools
log=$work/log
policy=$work/policy-rc.d
mkdir -p "$bin" "$tools"

for tool in bash env cat tee chmod rm true; do
  ln -s "$(type -P "$tool")" "$tools/$tool"
done

# $work/status holds "package status" lines, or a package alone for one that
# is not installed; the rest is installed. Builtins only: it runs once for
# every package of every case.
cat >"$bin/dpkg-query" <<EOF
#!$(command -v bash)
echo "dpkg-query \$*" >>"$log"
p=\${@: -1}
while read -r name status; do
  [ "\$name" = "\$p" ] || continue
  if [ -z "\$status" ]; then
    echo "dpkg-query: no packages found matching \$p" >&2
    exit 1
  fi
  printf '%s' "\$status"
  exit 0
done <"$work/status"
printf 'install ok installed'
EOF

cat >"$bin/id" <<EOF
#!$(command -v bash)
echo "id \$*" >>"$log"
[ "\$*" = "-u" ] && cat "$work/uid"
EOF

# Refuses, with the message that $work/sudo-refuses holds, when that file exists.
cat >"$bin/sudo" <<EOF
#!$(command -v bash)
echo "sudo \$*" >>"$log"
if [ -e "$work/sudo-refuses" ]; then
  cat "$work/sudo-refuses" >&2
  exit 1
fi
exec env -i PATH="\$PATH" VIA_SUDO=yes "\$@"
EOF

# Records each call with the front end it sees, whether it came through sudo
# and what the service policy answers at that moment. Fails the install when
# $work/apt-fails exists.
cat >"$bin/apt-get" <<EOF
#!$(command -v bash)
answer=none
if [ -x "$policy" ]; then "$policy" start; answer=\$?; fi
echo "apt-get \$* | frontend=\${DEBIAN_FRONTEND:-} sudo=\${VIA_SUDO:-no} policy=\$answer" >>"$log"
case " \$* " in *" install "*) [ -e "$work/apt-fails" ] && exit 100 ;; esac
exit 0
EOF
chmod +x "$bin"/*

failures=0
check() {  # check <description> <command...>
  local what=$1
  shift
  if "$@"; then
    echo "ok - $case_name: $what"
  else
    echo "not ok - $case_name: $what"
    grep -v '^dpkg-query ' "$log" | sed 's/^/    /'
    [ -n "${out:-}" ] && echo "$out" | sed 's/^/    > /'
    failures=$((failures + 1))
  fi
}

# run <uid>: the install step with the stand-ins; sets rc and out.
run() {
  echo "$1" >"$work/uid"
  : >"$log"
  out=$(env -i PATH="$bin:$tools" HOME="$work" KESTRIN_POLICY_RC="$policy" "$script" 2>&1)
  rc=$?
}

setup() {  # setup <case name> <missing packages> [<package status> lines]
  case_name=$1
  rm -f "$policy" "$work/apt-fails"
  printf '%s\n' $2 "${@:3}" >"$work/status"
}

apt_calls() { grep '^apt-get ' "$log"; }
# The words of each apt-get call that are neither options nor option values,
# one call a line: the command, then the packages.
apt_words() {
  local line words w skip out
  while IFS= read -r line; do
    read -ra words <<<"${line%% | *}"
    out=() skip=
    for w in "${words[@]:1}"; do
      if [ -n "$skip" ]; then skip=; continue; fi
      case $w in -o) skip=1 ;; -*) ;; *) out+=("$w") ;; esac
    done
    echo "${out[*]}"
  done < <(apt_calls)
}

every_apt_call() {  # every_apt_call <pattern>: each apt-get line matches
  local n
  n=$(apt_calls | wc -l)
  [ "$n" -gt 0 ] && [ "$(apt_calls | grep -c -- "$1")" -eq "$n" ]
}

for who in root user; do
  uid=0 sudo_seen=no
  [ $who = user ] && uid=1000 sudo_seen=yes

  setup "$who, all present" ""
  run $uid
  check "succeeds silently" test $rc -eq 0 -a -z "$out"
  check "runs nothing but dpkg-query" test -z "$(grep -v '^dpkg-query ' "$log")"
  check "leaves no policy" test ! -e "$policy"

  # A held package is installed; one removed with its settings left is not.
  setup "$who, some missing" "ninja-build libsdl2-mixer-dev xvfb" \
    "cmake hold ok installed" "anope deinstall ok config-files"
  run $uid
  check "succeeds" test $rc -eq 0
  check "updates the lists, then installs exactly the missing packages" \
    test "$(apt_words)" = "$(printf 'update\ninstall ninja-build libsdl2-mixer-dev anope xvfb')"
  check "answers yes" grep -qE -- '^apt-get( [^|]*)? install( [^|]*)? -y ' <(apt_calls)
  check "apt-get sees the non-interactive front end" every_apt_call "frontend=noninteractive "
  check "apt-get runs through sudo: $sudo_seen" every_apt_call "sudo=$sudo_seen "
  check "the policy refuses services while apt-get runs" every_apt_call "policy=101$"
  check "the policy is removed afterwards" test ! -e "$policy" -a ! -L "$policy"
  if [ $who = user ]; then
    check "the policy is written and removed through sudo" \
      test "$(grep -c -e "^sudo tee $policy\$" -e "^sudo rm -f $policy\$" "$log")" -eq 2
  else
    check "sudo is never used" test -z "$(grep '^sudo ' "$log")"
  fi

  setup "$who, apt-get fails" "xvfb"
  touch "$work/apt-fails"
  run $uid
  check "fails" test $rc -ne 0
  check "the policy was in place" every_apt_call "policy=101$"
  check "the policy is removed" test ! -e "$policy"

  setup "$who, a policy of the machine's own" "xvfb"
  printf '#!/bin/sh\nexit 0\n' >"$policy"
  chmod 755 "$policy"
  run $uid
  check "succeeds" test $rc -eq 0
  check "apt-get runs under that policy" every_apt_call "policy=0$"
  check "that policy is left as it was" test "$(cat "$policy")" = "$(printf '#!/bin/sh\nexit 0')"

  # A dangling link is the machine's too: never written through nor removed.
  setup "$who, a policy link of the machine's own" "xvfb"
  ln -s "$work/nowhere" "$policy"
  run $uid
  check "succeeds" test $rc -eq 0
  check "the link is left as it was" test -L "$policy" -a ! -e "$work/nowhere"
  rm -f "$policy"
done

# An administrator's command for the missing packages, all of them on one line.
names_admin_command() {
  grep -qx '  *apt-get install --no-install-recommends ninja-build anope xvfb' <<<"$out"
}

# No sudo to be had: a clear message, and nothing is run.
setup "user without sudo" "ninja-build anope xvfb"
mv "$bin/sudo" "$work/sudo.away"
run 1000
mv "$work/sudo.away" "$bin/sudo"
check "fails" test $rc -ne 0
check "says why" grep -q "sudo is not installed" <<<"$out"
check "gives an administrator's command" names_admin_command
check "runs no apt-get" test -z "$(apt_calls)"
check "leaves no policy" test ! -e "$policy"

# Sudo refuses (not in the sudoers file, a wrong password, no terminal to ask on): the user is
# told what to ask an administrator for, and nothing else is tried.
for refusal in "ann is not in the sudoers file.  This incident will be reported." \
  "sudo: 3 incorrect password attempts" \
  "sudo: a terminal is required to read the password; either use the -S option to read from standard input or configure an askpass helper"; do
  setup "sudo refuses: ${refusal:0:30}" "ninja-build anope xvfb"
  echo "$refusal" >"$work/sudo-refuses"
  run 1000
  rm -f "$work/sudo-refuses"
  check "fails" test $rc -ne 0
  check "sudo's own words are shown" grep -qF "$refusal" <<<"$out"
  check "says that sudo refused" grep -q "sudo refused" <<<"$out"
  check "gives an administrator's command" names_admin_command
  check "asks sudo once" test "$(grep -c '^sudo ' "$log")" -eq 1
  check "runs no apt-get" test -z "$(apt_calls)"
  check "leaves no policy" test ! -e "$policy" -a ! -L "$policy"
done

[ $failures -eq 0 ] && echo "all passed" || echo "$failures failed"
[ $failures -eq 0 ]
