#!/usr/bin/env bash
# check_package.sh CPACK_CONFIG APP_ID [--install]: builds the Debian package with CPack and reads
# it back with dpkg-deb. With --install (which takes root) it also installs the package with apt-get,
# starts the installed game in a private X server, checks that its window comes up and
# that SIGTERM ends it with exit code 0, and removes the package again. Where that cannot be done
# here it ends with code 77, which ctest reports as skipped.
set -euo pipefail
config=$1 app_id=$2 install=${3:-}
skipped=77
if [ -n "$install" ] && [ "$(id -u)" -ne 0 ]; then
  echo "not root: the package is not installed"
  exit $skipped
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
fail() { echo "FAILED: $*"; failed=1; }

if ! cpack -G DEB --config "$config" -B "$work" >"$work/cpack.log" 2>&1; then
  cat "$work/cpack.log"
  exit 1
fi
deb=$(echo "$work"/corvane_*.deb)
[ -f "$deb" ] || { echo "FAILED: no corvane_*.deb"; cat "$work/cpack.log"; exit 1; }
echo "built $(basename "$deb")"

info=$(dpkg-deb --info "$deb")
field() { sed -n "s/^ $1: //p" <<<"$info"; }
[ "$(field Package)" = corvane ] || fail "Package: $(field Package)"
[ "$(field Section)" = games ] || fail "Section: $(field Section)"
depends=$(field Depends)
for library in libc6 libsdl2-2.0-0 libpng16-16 libspeechd2 libstdc++6; do
  grep -q "\b$library\b" <<<"$depends" || fail "Depends lacks $library: $depends"
done

contents=$(dpkg-deb --contents "$deb" | awk '{print $6}')
for path in ./usr/bin/corvane ./usr/bin/corvane-replay ./usr/share/applications/$app_id.desktop \
    ./usr/share/metainfo/$app_id.metainfo.xml ./usr/share/man/man6/corvane.6.gz \
    ./usr/share/man/man6/corvane-replay.6.gz \
    ./usr/share/doc/corvane/NOTICE ./usr/share/doc/corvane/copyright \
    ./usr/share/icons/hicolor/{16x16,32x32,48x48,64x64,128x128,256x256}/apps/$app_id.png; do
  grep -qx -- "$path" <<<"$contents" || fail "the package lacks $path"
done
outside=$(grep -v '^\./usr/\(bin\|share\)/' <<<"$contents" | grep -vx '\./usr/' || true)
[ -z "$outside" ] || fail "files outside /usr/bin and /usr/share: $outside"

[ -n "$install" ] || exit $failed
# One run at a time installs, whichever build it comes from; and apt-get waits for the package
# database while anything else holds it.
exec 9>"${TMPDIR:-/tmp}/corvane-package-test.lock"
flock 9
apt_get() { DEBIAN_FRONTEND=noninteractive apt-get -y -qq -o DPkg::Lock::Timeout=300 "$@"; }
installed() { dpkg-query -W -f='${Status}' corvane 2>/dev/null | grep -q "ok installed"; }
if installed; then
  echo "corvane is installed on this machine already: it is left alone, and the package is not installed"
  exit $skipped
fi

trap 'apt_get purge corvane >/dev/null 2>&1 || true; rm -rf "$work"' EXIT
if ! apt_get install --no-install-recommends "$deb" >"$work/apt.log" 2>&1; then
  cat "$work/apt.log"
  exit 1
fi
for program in corvane corvane-replay; do
  dpkg -L corvane | grep -qx /usr/bin/$program && [ -x /usr/bin/$program ] || fail "no /usr/bin/$program"
done

# The installed game in a private X server: its window, then SIGTERM and exit code 0.
run_installed='
  SDL_AUDIODRIVER=dummy /usr/bin/corvane </dev/null & game=$!
  if ! timeout 20 xdotool search --sync --name "Corvane Version 3" >/dev/null; then
    echo "no window \"Corvane Version 3\" within 20 seconds"
    kill -KILL $game
    exit 1
  fi
  kill -TERM $game
  code=0
  wait $game || code=$?
  [ $code -eq 0 ] || { echo "exit code $code after SIGTERM"; exit 1; }
'
env -u SDL_VIDEODRIVER xvfb-run -a -s "-screen 0 800x600x24 -nolisten tcp" bash -c "$run_installed" \
  || fail "the installed game"

if ! apt_get purge corvane >"$work/apt.log" 2>&1; then
  cat "$work/apt.log"
  fail "apt-get purge"
fi
installed && fail "the package is still installed"
for program in corvane corvane-replay; do
  [ ! -e /usr/bin/$program ] || fail "/usr/bin/$program is left behind"
done
exit $failed
