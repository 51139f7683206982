# Shared by the shell scripts of scripts/; sourced, not run. Expects $here (the project folder).
#   KV_JOBS               parallel jobs: builds, test runs, fuzz runs (default: the number of processors)
#   KV_RELEASE_BUILD_DIR  the one Release build that demo and benchmarks share (default build-release/)

kv_jobs() { echo "${KV_JOBS:-$(nproc)}"; }

kv_release_dir() { echo "${KV_RELEASE_BUILD_DIR:-$here/build-release}"; }

# kv_usage SCRIPT: prints the comment block at the head of SCRIPT (below its #! line) without
# its "# " marks: every script's usage text, which its --help shows.
kv_usage() { awk 'NR == 1 { next } /^#/ { sub(/^# ?/, ""); print; next } { exit }' "$1"; }

# kv_wants_help ARG...: true when one of the arguments is -h or --help.
kv_wants_help() {
  local arg
  for arg in "$@"; do
    case "$arg" in -h | --help) return 0 ;; esac
  done
  return 1
}

# kv_build DIR TARGET...: builds the targets in DIR with KV_JOBS jobs. A folder without a build
# yet is configured as the shared Release build: with the tests, since the library demo is one
# of them (the benchmarks and kelpin1 do not need them, and building a target builds only what
# it needs). An existing build keeps its own settings: no script switches them back and forth.
kv_build() {
  local build="$1"
  shift
  if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=Release -DKV_BUILD_TESTS=ON >/dev/null
  fi
  cmake --build "$build" -j "$(kv_jobs)" --target "$@"
}
