#!/usr/bin/env bash
# Fuzzes every decoder of outside or shipped data: builds the libFuzzer
# programs with clang, ASan and UBSan into build-fuzz/ (only what they need),
# then runs them all side by side, each for the given seconds.
#   scripts/fuzz.sh [seconds per target, default 60; 0 only builds] [target ...]
# Each starts from its kept inputs, tests/fuzz/corpus/<target>/, and adds what
# it learns to build-fuzz/corpus/<target>/. An input that crashes, hangs
# (over 10 s), leaks or trips a sanitizer lands in build-fuzz/findings/<target>/
# and fails the run: mend the fault, then keep the input in the corpus.
# The fuzz build bakes no resources: the programs are given those of a normal
# build (build/assets, made by ./test) through CRANIDOO_ASSETS.
# CRANIDOO_FUZZ_PREBUILT=1 runs the programs as they are in the fuzz folder,
# neither configuring nor building it (CI builds them within its sanitizer
# build of the tests, which runs beside them).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
shift || true
targets=("$@")
((${#targets[@]})) || targets=(saveRecord defaultsFile levelRecord sheetInfo)
fuzz=${CRANIDOO_FUZZ_DIR:-$root/build-fuzz}
assets=${CRANIDOO_BUILD_DIR:-$root/build}
start=$SECONDS

[[ -d "$assets/assets/art" ]] || { echo "fuzz: no baked resources in $assets/assets; run ./test first" >&2; exit 1; }

if [[ -z "${CRANIDOO_FUZZ_PREBUILT:-}" ]]; then
    if ! command -v clang++ >/dev/null; then  # the fuzzers' compiler, not the game's: not in packages.txt
        sudo_cmd=(); [[ $(id -u) -ne 0 ]] && sudo_cmd=(sudo)
        "${sudo_cmd[@]}" apt-get update -qq
        DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq clang
    fi
    cmake_args=(-S "$root" -B "$fuzz" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
                -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCRANIDOO_FUZZ=ON)
    if [[ -n "${CRANIDOO_CMAKE_ARGS:-}" ]]; then
        read -ra extra <<< "$CRANIDOO_CMAKE_ARGS"
        cmake_args+=("${extra[@]}")
    fi
    cmake "${cmake_args[@]}" >/dev/null
    cmake --build "$fuzz" --target fuzz_targets --parallel "${CRANIDOO_JOBS:-$(nproc)}"
fi
built=$((SECONDS - start))
((seconds > 0)) || { echo "fuzz: built in $built s"; exit 0; }

export ASAN_OPTIONS="detect_leaks=1"
export LSAN_OPTIONS="suppressions=$root/.ci/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export SDL_VIDEODRIVER=dummy CRANIDOO_ASSETS="$assets/assets"
# The harness's documents folder: in memory, where every save's syncs cost nothing.
[[ -d /dev/shm && -w /dev/shm ]] && export TMPDIR=/dev/shm

logs=$fuzz/logs
mkdir -p "$logs"
pids=()
for t in "${targets[@]}"; do
    mkdir -p "$fuzz/corpus/$t" "$fuzz/findings/$t"
    "$fuzz/tests/fuzz/${t}_fuzz" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -print_final_stats=1 -artifact_prefix="$fuzz/findings/$t/" \
        "$fuzz/corpus/$t" "$root/tests/fuzz/corpus/$t" >"$logs/$t.log" 2>&1 &
    pids+=($!)
done

failed=0
for i in "${!targets[@]}"; do
    t=${targets[$i]}
    if ! wait "${pids[$i]}"; then failed=1; fi
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$logs/$t.log" | grep -o '[0-9]*$' || echo "?")
    cov=$(grep -o 'cov: [0-9]* ft: [0-9]*' "$logs/$t.log" | tail -1 || true)
    printf 'fuzz %-13s %10s runs  %s\n' "$t" "$runs" "${cov:-no coverage line}"
done
found=$(find "$fuzz/findings" -type f | sort)
if [[ -n "$found" || $failed -ne 0 ]]; then
    for t in "${targets[@]}"; do
        grep -q -E 'ERROR|BINGO|Broken|deadly|timeout' "$logs/$t.log" && { echo "==== $t"; tail -60 "$logs/$t.log"; }
    done
    echo "fuzz: findings:" $found >&2
    exit 1
fi
echo "fuzz: built in $built s, ran ${seconds} s per target; took $((SECONDS - start)) s in all"
