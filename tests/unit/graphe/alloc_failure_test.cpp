// Makes the Nth memory request fail, for every N that reading a graph makes,
// and checks that the reader reports it and gives back everything it had
// obtained. This binary replaces the global operator new and delete.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>

#include "graphe/graphe.h"
#include "support.h"

namespace {

long g_requests = 0;     // memory requests since counting began
long g_fail_at = 0;      // the request to refuse (1-based); 0: none
long g_outstanding = 0;  // blocks obtained and not yet released
bool g_counting = false;

void* obtain(std::size_t size) {
    if (g_counting) {
        ++g_requests;
        if (g_requests == g_fail_at) {
            return nullptr;
        }
    }
    void* p = std::malloc(size == 0 ? 1 : size);
    if (p != nullptr && g_counting) {
        ++g_outstanding;
    }
    return p;
}

void release(void* p) {
    if (p != nullptr && g_counting) {
        --g_outstanding;
    }
    std::free(p);
}

}  // namespace

void* operator new(std::size_t size) {
    void* p = obtain(size);
    if (p == nullptr) {
        throw std::bad_alloc();
    }
    return p;
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return obtain(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return obtain(size);
}
void operator delete(void* p) noexcept {
    release(p);
}
void operator delete[](void* p) noexcept {
    release(p);
}
void operator delete(void* p, std::size_t) noexcept {
    release(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    release(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    release(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    release(p);
}

namespace colony {
namespace {

const std::string kGraph = "4 0 3\n0 1 2\n1 3 3\n0 2 1\n2 3 4\n";

// Reads kGraph with the given request refused; returns whether a graph came and what the
// reader said, and counts the requests and the blocks left over.
bool read_failing_at(long fail_at, std::string* diag, long* requests, long* leftover) {
    std::FILE* in = std::tmpfile();
    std::fputs(kGraph.c_str(), in);
    std::rewind(in);
    char* buf = nullptr;
    std::size_t size = 0;
    std::FILE* err = open_memstream(&buf, &size);
    g_requests = 0;
    g_outstanding = 0;
    g_fail_at = fail_at;
    g_counting = true;
    graph gr = read_graph(in, "graphe.csv", err);
    g_counting = false;
    *requests = g_requests;
    std::fclose(err);
    diag->assign(buf, size);
    std::free(buf);
    std::fclose(in);
    g_counting = true;
    destroy_graph(gr);
    g_counting = false;
    *leftover = g_outstanding;
    return gr != nullptr;
}

TEST(AllocationFailure, EveryRequestOfTheReaderCanFail) {
    std::string diag;
    long requests = 0;
    long leftover = 0;
    ASSERT_TRUE(read_failing_at(0, &diag, &requests, &leftover));
    EXPECT_EQ(diag, "");
    EXPECT_EQ(leftover, 0);
    ASSERT_GT(requests, 0);
    // A refused request either refuses the graph with the message, or (the
    // reachability check behind a warning) costs nothing but that check.
    int refused = 0;
    for (long n = 1; n <= requests; ++n) {
        SCOPED_TRACE("request " + std::to_string(n) + " refused");
        long seen = 0;
        if (!read_failing_at(n, &diag, &seen, &leftover)) {
            ++refused;
            EXPECT_EQ(diag, "graphe.csv:1: a graph of 4 nodes needs 1 MiB: not enough memory\n");
        } else {
            EXPECT_EQ(diag, "");
        }
        EXPECT_EQ(leftover, 0);  // everything obtained before the failure was released
    }
    EXPECT_GT(refused, 0);
}

TEST(AllocationFailure, StackWithoutStorageHoldsNothing) {
    stack s{};
    g_requests = 0;
    g_fail_at = 1;
    g_counting = true;
    stack_init(&s, 5);
    g_counting = false;
    EXPECT_EQ(s.data, nullptr);
    EXPECT_EQ(s.size, 0);
    EXPECT_EQ(s.top, -1);
    EXPECT_TRUE(stack_is_empty(s));
    stack_push(&s, 1);  // refused as on a full stack, never written through null
    EXPECT_TRUE(stack_is_empty(s));
    stack_destroy(&s);
}

TEST(AllocationFailure, AntAndColonyWithoutMemory) {
    fixture::graph_handle gr = fixture::make_graph(3, 2, {{0, 1, 1}, {1, 2, 1}});
    for (long n = 1; n <= 3; ++n) {
        g_requests = 0;
        g_outstanding = 0;
        g_fail_at = n;
        g_counting = true;
        frmi ant = create_fourmi(3);
        g_counting = false;
        EXPECT_EQ(ant, nullptr);
        EXPECT_EQ(g_outstanding, 0);
    }
    // A colony run goes on, or ends at once, whichever request is refused:
    // an ant without memory is lost, and an edge list that cannot be had gives
    // way to scanning the rows. Nothing is left behind.
    program_random().seed(1);
    g_requests = 0;
    g_fail_at = 0;
    g_counting = true;
    EXPECT_EQ(launch_colonization(gr, 3, 0.5), 0);
    g_counting = false;
    const long requests = g_requests;
    EXPECT_GT(requests, 9);  // the run's own storage and three ants of three blocks
    for (long n = 1; n <= requests; ++n) {
        SCOPED_TRACE("request " + std::to_string(n) + " refused");
        program_random().seed(1);
        ::testing::internal::CaptureStderr();
        g_requests = 0;
        g_outstanding = 0;
        g_fail_at = n;
        g_counting = true;
        const int lost = launch_colonization(gr, 3, 0.5);
        g_counting = false;
        g_fail_at = 0;
        const std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(g_outstanding, 0);
        if (g_requests < n) {
            EXPECT_EQ(lost, 0);  // nothing was refused: the marks made in the first run stay
        } else if (said.empty()) {
            EXPECT_EQ(lost, 1);  // the one ant whose memory was refused, and no other
        } else {
            EXPECT_EQ(said, "colony: not enough memory to send the ants\n");
            EXPECT_EQ(lost, 3);
        }
    }
}

}  // namespace
}  // namespace colony

namespace colony {
namespace {

// Trials stop at the first refused request, with one line, whichever it is.
TEST(AllocationFailure, TrialsStopAtTheFirstRefusedRequest) {
    fixture::graph_handle gr = fixture::make_graph(3, 2, {{0, 1, 1}, {1, 2, 1}, {1, 0, 1}});
    const network net = network_from_graph(gr);
    trial_plan plan;
    plan.trials = 5;
    plan.params = {20, 0.5, 1};
    plan.jobs = 1;
    int reported = 0;
    plan.result = [&](int, const trial_result&) { ++reported; };
    g_requests = 0;
    g_fail_at = 0;
    g_counting = true;
    EXPECT_TRUE(run_trials(net, plan));
    g_counting = false;
    const long requests = g_requests;
    EXPECT_EQ(reported, 5);
    for (long n = 1; n <= requests; ++n) {
        SCOPED_TRACE("request " + std::to_string(n) + " refused");
        reported = 0;
        ::testing::internal::CaptureStderr();
        g_requests = 0;
        g_outstanding = 0;
        g_fail_at = n;
        g_counting = true;
        const bool complete = run_trials(net, plan);
        g_counting = false;
        g_fail_at = 0;
        const std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(g_outstanding, 0);
        if (complete) {
            EXPECT_EQ(said, "");  // an ant without memory is lost; the trials go on
            EXPECT_EQ(reported, 5);
        } else {
            EXPECT_EQ(said, "colony: not enough memory for the trials\n");
            EXPECT_LT(reported, 5);
        }
    }
}

}  // namespace
}  // namespace colony

namespace colony {
namespace {

// The exact path says so when memory runs out, whichever request is refused:
// the single run and the trials both report it, and nothing throws.
TEST(AllocationFailure, TheExactPathSaysWhenMemoryRunsOut) {
    // Dijkstra's graph, and Bellman-Ford's (a negative length).
    const fixture::graph_handle graphs[] = {
        fixture::make_graph(3, 2, {{0, 1, 1}, {1, 2, 1}}),
        fixture::make_graph(4, 3, {{0, 1, 1}, {1, 3, 1}, {0, 2, 1}, {2, 3, 1}, {1, 2, -1}})};
    for (const fixture::graph_handle& gr : graphs) {
        const network net = network_from_graph(gr.get());
        g_requests = 0;
        g_fail_at = 0;
        g_counting = true;
        const exact_path whole = find_exact_path(net);
        g_counting = false;
        ASSERT_TRUE(whole.found);
        const long requests = g_requests;
        for (long n = 1; n <= requests; ++n) {
            SCOPED_TRACE("request " + std::to_string(n) + " refused");
            g_requests = 0;
            g_outstanding = 0;
            g_fail_at = n;
            g_counting = true;
            {
                const exact_path refused = find_exact_path(net);
                g_fail_at = 0;
                EXPECT_FALSE(refused.found);
                EXPECT_EQ(refused.reason, "not enough memory");
                EXPECT_EQ(refused.optimum(), std::nullopt);
            }
            g_counting = false;
            EXPECT_EQ(g_outstanding, 0);
        }
    }
}

}  // namespace
}  // namespace colony
