# Shared by scripts/demo, scripts/bench, scripts/bench-db and scripts/test; sourced, not run.
# Expects $here (the project folder).
#   KV_JOBS               parallel build jobs (default: the number of processors)
#   KV_RELEASE_BUILD_DIR  the one Release build that demo and benchmarks share (default build-release/)

kv_jobs() { echo "${KV_JOBS:-$(nproc)}"; }

kv_release_dir() { echo "${KV_RELEASE_BUILD_DIR:-$here/build-release}"; }

# kv_build DIR TARGET...: configures DIR as a Release build without tests when it has no build
# yet (an existing build keeps its own settings), then builds the targets with KV_JOBS jobs.
kv_build() {
  local build="$1"
  shift
  if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=Release -DKV_BUILD_TESTS=OFF >/dev/null
  fi
  cmake --build "$build" -j "$(kv_jobs)" --target "$@"
}
