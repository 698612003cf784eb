/*
 * Turns SIGINT and SIGTERM into a flag for loops to poll; the handler itself does nothing but set
 * it.
 */
#include "interrupt.h"

#include <csignal>

namespace mova::preview {
namespace {

volatile std::sig_atomic_t g_interrupted = 0;

extern "C" void OnInterrupt(int) { g_interrupted = 1; }

}  // namespace

void CatchInterrupt() {
    std::signal(SIGINT, OnInterrupt);
    std::signal(SIGTERM, OnInterrupt);
}

bool Interrupted() { return g_interrupted != 0; }

}  // namespace mova::preview
