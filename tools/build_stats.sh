#!/usr/bin/env bash
# Prints what the last build in a build folder cost: its wall time, the time
# its steps spent compiling and linking added up (close to CPU time, since each
# step is one single-threaded process), its slowest steps, and the folder's
# size on disk. Reads ninja's own log, so it measures any build that ran there.
#   tools/build_stats.sh [build-folder] [number-of-slowest-steps]
set -euo pipefail
dir=${1:-build}
top=${2:-15}
log="$dir/.ninja_log"
if [ ! -f "$log" ]; then
  echo "build_stats: no ninja log in $dir (build there first)" >&2
  exit 1
fi

# Each line of the log is: start-ms end-ms mtime output hash, written when the
# step ends, so end times only grow within one build; a drop marks where the
# next build began. A step with several outputs has one line per output.
awk -v top="$top" '
  /^#/ { next }
  NF < 5 { next }
  {
    s = $1 + 0; e = $2 + 0
    if (n > 0 && e < last_end) { n = 0; delete seen }
    last_end = e
    key = s " " e " " $5
    if (key in seen) next
    seen[key] = 1
    n++; start[n] = s; end_[n] = e; out[n] = $4
  }
  END {
    if (n == 0) { print "build_stats: the last build ran no step"; exit }
    lo = start[1]; hi = end_[1]; sum = 0
    for (i = 1; i <= n; i++) {
      if (start[i] < lo) lo = start[i]
      if (end_[i] > hi) hi = end_[i]
      d = end_[i] - start[i]; sum += d; dur[i] = d
    }
    printf "steps: %d\n", n
    printf "wall: %.1f s (%d min %d s)\n", (hi - lo) / 1000, int((hi - lo) / 60000), int(((hi - lo) % 60000) / 1000)
    printf "cpu (steps added up): %.1f s (%.1f min)\n", sum / 1000, sum / 60000
    printf "average step: %.1f s\n", sum / n / 1000
    printf "slowest %d steps:\n", top
    for (k = 1; k <= top && k <= n; k++) {
      best = 0
      for (i = 1; i <= n; i++) if (!(i in taken) && (best == 0 || dur[i] > dur[best])) best = i
      taken[best] = 1
      printf "  %6.1f s  %s\n", dur[best] / 1000, out[best]
    }
  }' "$log"
# build.sh keeps the CPU time its last build really used (when no build ran
# after it outside build.sh).
if [ -f "$dir/.last_build_time" ] && ! [ "$log" -nt "$dir/.last_build_time" ]; then
  read -r wall user sys < "$dir/.last_build_time"
  awk -v w="$wall" -v u="$user" -v s="$sys" 'BEGIN {
    printf "cpu (measured by build.sh): %.1f s user + %.1f s system = %.1f min, in %.1f s\n", u, s, (u + s) / 60, w }'
fi
echo "load now: $(cut -d' ' -f1-3 /proc/loadavg)"
echo "build folder: $(du -sh "$dir" | cut -f1)"
