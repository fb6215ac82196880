#!/usr/bin/env bash
# Re-records tests/solutions/: one winning autopilot run per level, several levels at a time.
# A level is tried with the stored vehicle and then with each other vehicle and seed listed below
# until a run wins and replays to the same line; a level no try wins keeps no file and is listed.
# The table in docs/levels.md takes its par times from these files: regenerate it afterwards with
#   BUILD_DIR/tamberlo --levels-doc docs/levels.md
#
#   scripts/record-solutions.sh [BUILD_DIR] [LEVEL...]     (default: build/default, every level)
#
# JOBS (default: the number of processors) sets how many levels run at once.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/default}
shift || true
game="$build/tamberlo"
[[ -x "$game" ]] || { echo "record-solutions: no $game; build first" >&2; exit 2; }
out=tests/solutions
mkdir -p "$out"
levels=("$@")
if [[ ${#levels[@]} -eq 0 ]]; then
    for e in 1 2 3 4; do for l in $(seq -w 1 20); do levels+=("E0$e-$l"); done; done
fi
tries=${TRIES:-"- 0 1 2 3 4 5 6 7"}
seeds=${SEEDS:-"1 2 3"}

record_one() {
    local level=$1 game=$2 out=$3 tries=$4 seeds=$5 tmp line
    tmp=$(mktemp)
    for seed in $seeds; do
        for vehicle in $tries; do
            local args=(--headless --level "$level" --autopilot --seed "$seed" --record "$tmp")
            [[ $vehicle != - ]] && args+=(--vehicle "$vehicle")
            line=$("$game" "${args[@]}" 2>/dev/null || true)
            if [[ $line == *'"verdict":"WIN"'* && $line != *'"stars":0,"tasks"'* ]]; then
                # A solution must replay to its own line, or the test would judge another run.
                local again
                again=$("$game" --replay "$tmp" 2>/dev/null || true)
                if [[ $again != "$line" ]]; then
                    echo "$level REPLAY DIFFERS (vehicle $vehicle, seed $seed): $again"
                    continue
                fi
                mv "$tmp" "$out/$level.replay"
                echo "$level won (vehicle $vehicle, seed $seed)"
                return 0
            fi
        done
    done
    rm -f "$tmp" "$out/$level.replay"
    echo "$level NOT WON: ${line:-no output}"
}
export -f record_one
printf '%s\n' "${levels[@]}" |
    xargs -P "${JOBS:-$(nproc)}" -I{} bash -c 'record_one "$@"' _ {} "$game" "$out" "$tries" "$seeds" |
    sort | tee /tmp/record-solutions.$$.log
echo "not won: $(grep -c 'NOT WON' /tmp/record-solutions.$$.log || true) of ${#levels[@]}"
rm -f /tmp/record-solutions.$$.log
