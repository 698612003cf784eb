// Sanitizer settings every fuzz target is built with.
// AddressSanitizer keeps up to 256 MiB of freed memory in quarantine by
// default, which with libFuzzer's own tables and a large corpus is most of
// the 512 MiB resident limit a run has: a long run of the reader was stopped
// as out of memory with 27 MiB live. A quarter of that still catches a use
// after free across many inputs.
extern "C" __attribute__((visibility("default"))) const char* __asan_default_options() {
    return "quarantine_size_mb=64";
}
