// The team of threads the program works on: threads.cpp.
#pragma once

#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace colony {

// The one way the program works on several threads (an iteration's ants,
// the trials): a team of `size()` workers, the caller's thread the first: run(count,
// work) calls work(worker, index) once for every index below `count`, each
// on one of them (an index goes to the first worker free), and returns when
// every call has returned. The threads are started once, for the team's
// life; fewer when the system refuses more. A call that throws ends the run
// once the others have: run() throws the first exception again.
class thread_team {
  public:
    explicit thread_team(int threads);
    ~thread_team();
    thread_team(const thread_team&) = delete;
    thread_team& operator=(const thread_team&) = delete;

    int size() const { return static_cast<int>(threads_.size()) + 1; }
    void run(int count, const std::function<void(int worker, int index)>& work);

  private:
    void serve(int worker);  // a thread's loop: each round's indices, until the team ends
    void take_indices(int worker);

    std::mutex lock_;
    std::condition_variable start_;
    std::condition_variable finished_;
    const std::function<void(int, int)>* work_ = nullptr;
    int count_ = 0;
    int next_ = 0;  // the next index to hand out
    int busy_ = 0;  // the workers still in the round
    long long round_ = 0;
    bool over_ = false;
    std::exception_ptr failure_;
    std::vector<std::thread> threads_;
};

}  // namespace colony
