#!/usr/bin/env bash
# Shared set-up of ./play and ./test: install missing Debian packages, then
# configure and build into build/ (or $CRANIDOO_BUILD_DIR).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

missing=()
while read -r pkg; do
  [[ -z "$pkg" || "$pkg" == \#* ]] && continue
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$pkg")
  fi
done < "$root/scripts/packages.txt"

if ((${#missing[@]})); then
  echo "Installing missing packages: ${missing[*]}"
  sudo_cmd=()
  if [[ $(id -u) -ne 0 ]]; then sudo_cmd=(sudo); fi
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}"
fi

build_dir=${CRANIDOO_BUILD_DIR:-$root/build}
cmake_args=(-S "$root" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=${CRANIDOO_BUILD_TYPE:-RelWithDebInfo})
if [[ -n "${CI:-}" ]]; then cmake_args+=(-DCRANIDOO_WERROR=ON); fi
if [[ -n "${CRANIDOO_CMAKE_ARGS:-}" ]]; then
  read -ra extra <<< "$CRANIDOO_CMAKE_ARGS"
  cmake_args+=("${extra[@]}")
fi
cmake "${cmake_args[@]}" >/dev/null
cmake --build "$build_dir" --parallel "${CRANIDOO_JOBS:-$(nproc)}"
