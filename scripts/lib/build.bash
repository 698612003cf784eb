# Sourced by the scripts that build: configure and build one preset.
#
#   build_preset PRESET [BUILD-ARGUMENT...]
#       Configures PRESET quietly, then builds it on every core (MOVA_JOBS
#       jobs where that is set); further arguments go to the build
#       (--target NAME...).
build_preset() {
    local preset=$1
    shift
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset" --parallel "${MOVA_JOBS:-$(nproc 2>/dev/null || echo 2)}" "$@"
}
