// The stack of ints and the ant record.
#include <gtest/gtest.h>

#include "files.h"
#include "fourmi/fourmi.h"
#include "stack/stack.h"

namespace colony {
namespace {

using fixture::capture_stdout;

// With room for 3, pushing 5, 6, 7 and 8 stores the first three and drops the 8. The top field is
// the index of the last value, not a count, so a full stack of 3 reads 2.
TEST(Stack, FullStackDropsFurtherPushesSilently) {
    stack s;
    stack_init(&s, 3);
    const std::string out = capture_stdout([&] {
        for (int v : {5, 6, 7, 8}) {
            stack_push(&s, v);
        }
    });
    EXPECT_EQ(out, "");
    EXPECT_EQ(s.top, 2);
    EXPECT_EQ(s.data[0], 5);
    EXPECT_EQ(s.data[1], 6);
    EXPECT_EQ(s.data[2], 7);
    stack_destroy(&s);
}

// A pop only lowers top, here from 1 to -1, and does not clear the cell, so 5 and 6 can still be
// read from data until the stack is destroyed.
TEST(Stack, PopsDeliverLastFirstAndLeaveTheValuesInPlace) {
    stack s;
    stack_init(&s, 4);
    stack_push(&s, 5);
    stack_push(&s, 6);
    int a = 0;
    int b = 0;
    stack_pop(&s, &a);
    stack_pop(&s, &b);
    EXPECT_EQ(a, 6);
    EXPECT_EQ(b, 5);
    EXPECT_EQ(s.top, -1);
    EXPECT_EQ(s.data[0], 5);
    EXPECT_EQ(s.data[1], 6);
    stack_destroy(&s);
}

// Each empty-stack operation has its own wording.
TEST(Stack, EmptyStackMessages) {
    stack s;
    stack_init(&s, 2);
    // 42 is a marker: a pop that finds nothing must leave the caller's variable as it was.
    int val = 42;
    EXPECT_EQ(capture_stdout([&] { stack_pop(&s, &val); }), "empty stack\n");
    EXPECT_EQ(val, 42);
    EXPECT_EQ(s.top, -1);
    EXPECT_EQ(capture_stdout([&] { print_stack(s); }), "stack is empty\n");
    stack other;
    stack_init(&other, 2);
    // Unlike the two messages above, this one ends without a newline.
    EXPECT_EQ(capture_stdout([&] { stack_to_stack(&s, &other); }), "stack empty");
    EXPECT_TRUE(stack_is_empty(other));
    stack_destroy(&other);
    stack_destroy(&s);
}

TEST(Stack, PrintShowsBottomFirst) {
    stack s;
    stack_init(&s, 3);
    // Zero is pushed first to show that it prints as a value like any other.
    stack_push(&s, 0);
    EXPECT_EQ(capture_stdout([&] { print_stack(s); }), "[0] \n");
    stack_push(&s, 1);
    stack_push(&s, 4);
    EXPECT_EQ(capture_stdout([&] { print_stack(s); }), "[0] [1] [4] \n");
    stack_destroy(&s);
}

// A negative capacity is stored as size 0, so both cases behave alike: the push finds no room and
// the stack stays empty.
TEST(Stack, CapacityZeroAndNegative) {
    for (int capacity : {0, -5}) {
        stack s;
        stack_init(&s, capacity);
        EXPECT_EQ(s.size, 0);
        stack_push(&s, 1);
        EXPECT_TRUE(stack_is_empty(s));
        EXPECT_EQ(capture_stdout([&] { print_stack(s); }), "stack is empty\n");
        stack_destroy(&s);
    }
}

TEST(Stack, EmptinessThroughItsLife) {
    stack s;
    stack_init(&s, 2);
    EXPECT_TRUE(stack_is_empty(s));
    stack_push(&s, 9);
    EXPECT_FALSE(stack_is_empty(s));
    stack_destroy(&s);
    // The record is read again after stack_destroy, so destroying must also leave it counting as
    // empty.
    EXPECT_TRUE(stack_is_empty(s));
}

TEST(Stack, PeekReadsTheTopAndLeavesAnEmptyStackAlone) {
    stack s;
    stack_init(&s, 2);
    int val = 7;
    stack_peek(s, &val);
    EXPECT_EQ(val, 7);
    stack_push(&s, 1);
    stack_push(&s, 2);
    stack_peek(s, &val);
    EXPECT_EQ(val, 2);
    EXPECT_EQ(s.top, 1);
    stack_destroy(&s);
}

TEST(Stack, MoveBetweenStacks) {
    stack src;
    stack dst;
    stack_init(&src, 2);
    // Room for one value only, so the first move fills dst and the second meets a full stack.
    stack_init(&dst, 1);
    stack_push(&src, 1);
    stack_push(&src, 2);
    stack_to_stack(&src, &dst);
    EXPECT_EQ(src.top, 0);
    EXPECT_EQ(src.data[0], 1);
    EXPECT_EQ(dst.top, 0);
    EXPECT_EQ(dst.data[0], 2);
    // Onto a full destination the value is lost from the source.
    stack_to_stack(&src, &dst);
    EXPECT_TRUE(stack_is_empty(src));
    EXPECT_EQ(dst.top, 0);
    EXPECT_EQ(dst.data[0], 2);
    stack_destroy(&src);
    stack_destroy(&dst);
}

TEST(Stack, AnAntStartsWithAnEmptyPath) {
    for (int nodes : {5, 0}) {
        ant_handle ant{create_fourmi(nodes)};
        // An assertion that stops the test, since the lines below dereference ant. Zero nodes must
        // still give an ant, with a path of size 0.
        ASSERT_NE(ant, nullptr);
        EXPECT_TRUE(stack_is_empty(*ant->path));
        EXPECT_EQ(ant->path->size, nodes);
        EXPECT_EQ(ant->distance, 0);
        EXPECT_EQ(ant->ttl, nodes);
    }
}

}  // namespace
}  // namespace colony
