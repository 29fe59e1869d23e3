// A team of threads, started once for its owner's life, each round's
// indices handed to the first worker free.
#include <system_error>

#include "sys/threads.h"

namespace colony {

// With `threads` 4 this starts workers 1, 2 and 3; worker 0 is the thread that calls run(). With 1
// or less it starts none.
thread_team::thread_team(int threads) {
    for (int t = 1; t < threads; ++t) {
        try {
            threads_.emplace_back([this, t] { serve(t); });
        } catch (const std::system_error&) {
            break;  // the workers there are do all the walks
        }
    }
}

thread_team::~thread_team() {
    {
        const std::lock_guard<std::mutex> hold(lock_);
        // Set under the lock, so a worker between testing its condition and sleeping cannot miss
        // the wake-up.
        over_ = true;
    }
    start_.notify_all();
    for (std::thread& t : threads_) {
        t.join();
    }
}

void thread_team::run(int count, const std::function<void(int, int)>& work) {
    if (threads_.empty() || count <= 1) {
        for (int k = 0; k < count; ++k) {
            work(0, k);
        }
        return;
    }
    {
        const std::lock_guard<std::mutex> hold(lock_);
        work_ = &work;
        count_ = count;
        next_ = 0;
        // Counts the caller and every thread, even one that wakes to find no index left: run()
        // cannot return, nor a new round begin, before each has left this one.
        busy_ = size();
        failure_ = nullptr;
        ++round_;
    }
    start_.notify_all();
    take_indices(0);
    std::unique_lock<std::mutex> hold(lock_);
    finished_.wait(hold, [this] { return busy_ == 0; });
    work_ = nullptr;
    if (failure_) {
        std::rethrow_exception(failure_);
    }
}

void thread_team::serve(int worker) {
    // Rounds count from 1, so a thread that first gets here after run() has begun still joins that
    // round.
    long long seen = 0;
    for (;;) {
        {
            std::unique_lock<std::mutex> hold(lock_);
            start_.wait(hold, [&] { return over_ || round_ != seen; });
            if (over_) {
                return;
            }
            seen = round_;
        }
        take_indices(worker);
    }
}

// Takes indices until none is left, then leaves the round.
void thread_team::take_indices(int worker) {
    for (;;) {
        int index = 0;
        const std::function<void(int, int)>* work = nullptr;
        {
            const std::lock_guard<std::mutex> hold(lock_);
            // After a failure no further index is handed out; calls already running finish.
            if (next_ >= count_ || failure_) {
                if (--busy_ == 0) {
                    finished_.notify_one();
                }
                return;
            }
            index = next_++;
            work = work_;
        }
        // Called without the lock, so that the workers' calls overlap. After a throw the loop goes
        // round once more and leaves through the test above, lowering `busy_` once.
        try {
            (*work)(worker, index);
        } catch (...) {
            const std::lock_guard<std::mutex> hold(lock_);
            if (!failure_) {
                failure_ = std::current_exception();
            }
        }
    }
}

}  // namespace colony
