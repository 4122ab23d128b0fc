// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <pthread.h>

// A mutex whose holder runs, while a thread of higher priority waits for it,
// at that thread's priority: the window's thread holding it for a rewrite
// cannot keep the real-time playing thread waiting behind every ordinary
// thread of a busy machine. Lockable as std::mutex is.
class TPriorityInheritingMutex final {
public:
    TPriorityInheritingMutex() {
        pthread_mutexattr_t attributes;
        pthread_mutexattr_init(&attributes);
        // Refused only where the system has no priority inheritance: a plain mutex then.
        pthread_mutexattr_setprotocol(&attributes, PTHREAD_PRIO_INHERIT);
        pthread_mutex_init(&mutex_, &attributes);
        pthread_mutexattr_destroy(&attributes);
    }
    ~TPriorityInheritingMutex() { pthread_mutex_destroy(&mutex_); }
    TPriorityInheritingMutex(const TPriorityInheritingMutex&) = delete;
    TPriorityInheritingMutex& operator=(const TPriorityInheritingMutex&) = delete;

    void lock() { pthread_mutex_lock(&mutex_); }
    bool try_lock() { return pthread_mutex_trylock(&mutex_) == 0; }
    void unlock() { pthread_mutex_unlock(&mutex_); }

private:
    pthread_mutex_t mutex_;
};
