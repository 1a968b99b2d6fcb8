#!/usr/bin/env bash
# Makes sure the test suite can be built and run: GoogleTest, python3. Installs them with
# apt-get when run as root, otherwise names the command to run.
set -euo pipefail
need=()
[ -f /usr/src/googletest/CMakeLists.txt ] || [ -f /usr/lib/x86_64-linux-gnu/libgtest.a ] ||
    [ -f /usr/lib/libgtest.a ] || need+=(libgtest-dev googletest)
# The front-end drivers of some pipe tests (tests/cli/*.py).
command -v python3 >/dev/null || need+=(python3)
[ ${#need[@]} -eq 0 ] && exit 0
if [ "$(id -u)" = 0 ] && command -v apt-get >/dev/null; then
    echo "Installing ${need[*]} for the tests ..."
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${need[@]}"
else
    echo "The tests need: ${need[*]}. Install them with:" >&2
    echo "    sudo apt-get install ${need[*]}" >&2
    exit 1
fi
