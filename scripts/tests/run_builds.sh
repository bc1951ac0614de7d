#!/usr/bin/env bash
# ./scripts/run builds what it starts and nothing more: the program, the
# simulator and the front panel's pictures, never a test or a benchmark, so
# the first window opens without the whole suite built before it.
#
# The script runs with a cmake on PATH that only notes its arguments (and a
# program that ends at once); the targets of the build it asked for are then
# looked up in a fresh configuration of the real project: Ninja lists every
# command that building them takes, built or not, and so what they would
# build.
#   run_builds.sh CMAKE
set -uo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
real_cmake="$1"

failed=0
fail() {
    echo "$*"
    failed=1
}

work="$(mktemp -d "${TMPDIR:-/tmp}/run-builds.XXXXXX")"
trap 'rm -rf "$work"' EXIT
mkdir "$work/bin" "$work/build" "$work/tmp"
cat > "$work/bin/cmake" <<EOF
#!/bin/sh
# One line a call, its arguments joined by "|".
(IFS='|'; echo "\$*") >> "$work/cmake.calls"
EOF
chmod +x "$work/bin/cmake"
printf '#!/bin/sh\nexit 0\n' > "$work/build/ravelo"
chmod +x "$work/build/ravelo"

PATH="$work/bin:$PATH" TMPDIR="$work/tmp" BUILD_DIR="$work/build" RAVELO_SIM=0 \
    bash "$root/scripts/run" > "$work/run.out" 2>&1 < /dev/null
status=$?
[ "$status" = 0 ] || fail "./scripts/run ended with $status: $(cat "$work/run.out")"

build_call="$(grep '^--build|' "$work/cmake.calls")"
[ "$(printf '%s\n' "$build_call" | grep -c .)" = 1 ] || fail "one build wanted, got: [$build_call]"
IFS='|' read -r -a build_args <<< "$build_call"
[ "${build_args[1]-}" = "$work/build" ] || fail "the build is not of BUILD_DIR: [$build_call]"

# Every command the same build takes in a fresh configuration.
fresh="$work/fresh"
if ! "$real_cmake" -S "$root" -B "$fresh" -G Ninja > "$work/configure.out" 2>&1; then
    fail "the fresh configuration failed: $(tail -5 "$work/configure.out")"
    exit 1
fi
"$real_cmake" --build "$fresh" "${build_args[@]:2}" -- -t commands > "$work/commands" 2>&1 ||
    fail "Ninja cannot list the build's commands: $(tail -5 "$work/commands")"
# What they make besides object files: programs, libraries, the pictures.
grep -o -- ' -o [^ ]*' "$work/commands" | grep -v '\.o$' | sed 's/^ -o //' > "$work/made"

# What the window needs ...
for wanted in ravelo ravelo-sim ravelo-pictures; do
    grep -qx -- "$wanted" "$work/made" || fail "./scripts/run does not build $wanted"
done
grep -q 'ravelo-pictures .*/DISPLAY_BMP' "$work/commands" ||
    fail "./scripts/run does not draw the pictures into DISPLAY_BMP/"
# ... and none of the tests' or benchmarks' programs.
unwanted="$(grep -E '^(tests|bench)/' "$work/made")"
[ -z "$unwanted" ] || fail "./scripts/run builds $(echo "$unwanted" | wc -l) tests or benchmarks, such as:
$(echo "$unwanted" | head -3)"
exit "$failed"
