// A stand-in preloaded into the program by the end-to-end tests: every thread
// the program starts appends one byte to the file COLONY_TEST_THREADS names,
// then starts as it would have.
#include <dlfcn.h>
#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

#include <cstdlib>

extern "C" int pthread_create(pthread_t* thread, const pthread_attr_t* attributes,
                              void* (*start)(void*), void* argument) {
    using create = int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);
    static const auto real = reinterpret_cast<create>(dlsym(RTLD_NEXT, "pthread_create"));
    if (const char* file = std::getenv("COLONY_TEST_THREADS")) {
        const int fd = open(file, O_WRONLY | O_APPEND | O_CREAT, 0644);
        if (fd >= 0) {
            (void)!write(fd, "t", 1);
            close(fd);
        }
    }
    return real(thread, attributes, start, argument);
}
