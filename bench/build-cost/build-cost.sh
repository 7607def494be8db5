#!/usr/bin/env bash
# What the README's two commands cost on a machine whose compiler cache is
# empty: a fresh clone of the committed tree is built in a scratch folder
# beside the project (so that ../shared resolves as in the project), with a
# compiler cache of its own that starts empty, and each step is timed.
#
#   bench/build-cost/build-cost.sh [--builds-only] [--keep] [--label NAME]
#                                  [--test-cores LIST]
#
# --builds-only       configure and build both trees, no demo, suites or examples
# --keep              keep the scratch folder (its build trees and ninja logs)
# --test-cores LIST   run the second command's steps on these cores only
#                     (taskset -c LIST), as a smaller machine would
# Prefix with taskset to run everything on fewer cores, e.g.
#   taskset -c 0-1 bench/build-cost/build-cost.sh
# Prints, per step, CPU minutes (user + system of every process it started)
# and wall minutes; per tree, the build's CPU minutes, its compile time by
# top folder and its ten slowest objects (from ninja's log: wall seconds,
# which is the compiler's CPU time when the machine is not oversubscribed).
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
builds_only=0 keep=0 label="" test_cores=""
# value <option> <what> <argument>...: the option's value, or a usage error.
value() {
  [ $# -ge 3 ] && [ -n "$3" ] ||
    { echo "build-cost.sh: $1: needs $2 (see --help)" >&2; exit 2; }
  printf '%s' "$3"
}
while [ $# -gt 0 ]; do
  case "$1" in
    --builds-only) builds_only=1 ;;
    --keep) keep=1 ;;
    --label) label="-$(value "$1" "a name" "${@:2}")" || exit 2; shift ;;
    --test-cores) test_cores="$(value "$1" "a list of cores" "${@:2}")" || exit 2; shift ;;
    -h|--help) sed -n '2,19p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "build-cost.sh: $1: unknown option (see --help)" >&2; exit 2 ;;
  esac
  shift
done

git -C "$root" rev-parse --verify --quiet HEAD >/dev/null 2>&1 ||
  { echo "build-cost.sh: $root: no git history to clone (the benchmark builds the committed tree)" >&2; exit 1; }
[ -w "$(dirname "$root")" ] ||
  { echo "build-cost.sh: $(dirname "$root"): cannot write the scratch clone there" >&2; exit 1; }
[ -z "$(git -C "$root" status --porcelain --untracked-files=no)" ] ||
  echo "build-cost.sh: uncommitted changes are not measured, only $(git -C "$root" rev-parse --short HEAD)" >&2
# The clone is the project's sibling, so that its ../shared is the project's.
tree="$(dirname "$root")/build-cost$label.$$"
[ "$keep" = 1 ] || trap 'rm -rf "$tree"' EXIT
git -C "$root" clone --quiet --no-hardlinks "$root" "$tree"
scratch="$tree/build/cost"
mkdir -p "$scratch"
# The cache folder holds its own configuration, so none of this machine's
# settings carry over: as on a machine that has never built.
export CCACHE_DIR="$scratch/ccache"
mkdir "$CCACHE_DIR"
log="$scratch/steps.log"
: >"$log"

# step <name> <command>...: runs it in the clone, records CPU and wall time.
step() {
  local name="$1"; shift
  local before after
  before="$(awk '{print $14 + $15 + $16 + $17}' /proc/$$/stat)"
  local start="$SECONDS"
  (cd "$tree" && "$@") >"$scratch/$name.out" 2>&1 ||
    { echo "build-cost.sh: step $name failed; its output:" >&2
      tail -n 40 "$scratch/$name.out" >&2; exit 1; }
  after="$(awk '{print $14 + $15 + $16 + $17}' /proc/$$/stat)"
  echo "$name $(( (after - before) )) $(( SECONDS - start ))" >>"$log"
}

readme_command() { sed -n "/^$1/p" "$root/README.md" | head -n 1; }
setup="$(readme_command 'apt-get update')"
tests="$(readme_command 'cmake --preset check')"
[ -n "$setup" ] && [ -n "$tests" ] ||
  { echo "build-cost.sh: the README's two commands were not found" >&2; exit 1; }

step release-configure cmake --preset release
step release-build cmake --build --preset release
if [ "$builds_only" = 0 ]; then
  # The rest of the first command, as the README gives it.
  step demo bash -c "${setup##*&& cmake --build --preset release && }"
fi
on_test_cores=()
[ -z "$test_cores" ] || on_test_cores=(taskset -c "$test_cores")
step check-configure "${on_test_cores[@]}" cmake --preset check
step check-build "${on_test_cores[@]}" cmake --build --preset check
if [ "$builds_only" = 0 ]; then
  step suites "${on_test_cores[@]}" ctest --preset check
  step examples "${on_test_cores[@]}" examples/check-installed.sh build/release
fi

ticks="$(getconf CLK_TCK)"
echo "Cold build of $(git -C "$root" rev-parse --short HEAD) on $(nproc) cores${test_cores:+, the second command on cores $test_cores} ($(date -u +%FT%TZ))"
awk -v t="$ticks" '{ printf "  %-18s %7.1f CPU-min %6.1f min wall\n", $1, $2 / t / 60, $3 / 60;
                     cpu += $2 }
                   END { printf "  %-18s %7.1f CPU-min\n", "all", cpu / t / 60 }' "$log"
for kind in release check; do
  ninja_log="$tree/build/$kind/.ninja_log"
  echo "Tree $kind: compile time by folder (minutes) and the ten slowest objects (seconds)"
  awk -F'\t' '!/^#/ && $4 ~ /\.o$/ { time[$4] = $2 - $1 }
              END { for (o in time) {
                      n = split(o, p, "/"); key = p[1] == "tests" ? p[1] "/" p[2] : p[1]
                      folder[key] += time[o]; count[key]++ }
                    for (k in folder) printf "    %7.1f %5d objects  %s\n", folder[k] / 60000, count[k], k }' \
      "$ninja_log" | sort -rn | sed -n 1,15p
  awk -F'\t' '!/^#/ && $4 ~ /\.o$/ { time[$4] = $2 - $1 }
              END { for (o in time) printf "    %7.1f  %s\n", time[o] / 1000, o }' \
      "$ninja_log" | sort -rn | sed -n 1,10p
done
[ "$keep" = 0 ] || echo "Kept: $tree"
