/*
 * Runs a callable on a new pthread with the requested stack size and waits for it.
 */
#include "small_stack.h"

#include <pthread.h>

namespace mova::test {
namespace {

void* Run(void* work) {
    (*static_cast<const std::function<void()>*>(work))();
    return nullptr;
}

}  // namespace

bool RunOnStack(size_t stackBytes, const std::function<void()>& work) {
    pthread_attr_t attributes;
    if (pthread_attr_init(&attributes) != 0) return false;
    bool started = pthread_attr_setstacksize(&attributes, stackBytes) == 0;
    pthread_t thread;
    started = started && pthread_create(&thread, &attributes, Run, const_cast<std::function<void()>*>(&work)) == 0;
    pthread_attr_destroy(&attributes);
    // The thread holds only a pointer to the caller's work, so it must finish before this returns.
    if (started) pthread_join(thread, nullptr);
    return started;
}

}  // namespace mova::test
