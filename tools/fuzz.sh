#!/usr/bin/env bash
# Builds the fuzz targets (tests/fuzz/) with clang's libFuzzer, AddressSanitizer
# and UBSan into build-fuzz/, then runs one target, or each in turn, for the
# given number of seconds.
#
#   tools/fuzz.sh                 every target, 300 seconds each
#   tools/fuzz.sh graphics 600    one target
#   tools/fuzz.sh --list          the targets
#
# A target's working corpus (build-fuzz/fuzz/corpus/<target>) starts from its
# seeds and grows run after run. A finding is left in
# build-fuzz/fuzz/findings/<target>/: mend the fault, then add the input to
# tests/fuzz/regressions/<target>/, which ./test.sh replays from then on.
# An input that runs longer than 10 seconds is a finding too. Needs clang and
# libclang-rt-14-dev (Debian); FUZZ_JOBS sets the build jobs, FUZZ_FLAGS adds
# libFuzzer flags (e.g. -max_len=8192). A target's dictionary,
# tests/fuzz/<target>.dict, is used when there is one.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${FUZZ_BUILD_DIR:-build-fuzz}
# Absolute: a target works in a folder of its own.
[[ "$BUILD_DIR" = /* ]] || BUILD_DIR="$PWD/$BUILD_DIR"
target=${1:-all}
seconds=${2:-300}

if ! command -v clang++ >/dev/null; then
  echo "fuzz.sh needs clang: apt-get install clang libclang-rt-14-dev" >&2
  exit 1
fi
if [ ! -f "$BUILD_DIR/build.ninja" ]; then
  CC=clang CXX=clang++ cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DDV_FUZZ=ON -DDV_BUILD_TESTS=OFF -DDV_BUILD_BENCHMARKS=OFF >/dev/null
fi
IFS=';' read -r -a targets < "$BUILD_DIR/fuzz/targets.txt" || true
if [ "$target" = "--list" ]; then
  printf '%s\n' "${targets[@]}"
  exit 0
fi
if [ "$target" != "all" ]; then
  if [[ ! " ${targets[*]} " == *" $target "* ]]; then
    echo "no fuzz target named $target; there are: ${targets[*]}" >&2
    exit 1
  fi
  targets=("$target")
fi
cmake --build "$BUILD_DIR" -j "${FUZZ_JOBS:-8}" --target "${targets[@]/#/fuzz_}"

status=0
for t in "${targets[@]}"; do
  corpus="$BUILD_DIR/fuzz/corpus/$t"
  findings="$BUILD_DIR/fuzz/findings/$t"
  mkdir -p "$corpus" "$findings"
  # Seeds go in under their content's hash, so files of one name stay apart.
  while IFS= read -r seed; do
    [ -n "$seed" ] || continue
    cp -n "$seed" "$corpus/$(sha1sum < "$seed" | cut -c1-40)"
  done < "$BUILD_DIR/fuzz/seeds/$t.txt"
  # The words of the target's format, for libFuzzer to splice in.
  dict=()
  [ -f "tests/fuzz/$t.dict" ] && dict=(-dict="$PWD/tests/fuzz/$t.dict")
  echo "== $t for $seconds s"
  set +e
  "$BUILD_DIR/fuzz/fuzz_$t" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 -artifact_prefix="$findings/" \
    "${dict[@]}" ${FUZZ_FLAGS:-} "$corpus" 2>&1 | tee "$BUILD_DIR/fuzz/$t.log" | grep -E '^(==|SUMMARY|stat::)|Done [0-9]+ runs|property|ERROR'
  rc=${PIPESTATUS[0]}
  set -e
  if [ "$rc" -ne 0 ] || ls "$findings"/* >/dev/null 2>&1; then
    echo "== $t: findings in $findings" >&2
    status=1
  fi
done
exit $status
