// The bounded stack of ints and its console messages.
#include "stack/stack.h"

#include <cstddef>
#include <cstdio>
#include <new>

namespace colony {

// Keeps ints in one heap array whose live part runs from index 0 to top. Initialise a stack before
// any other call, since the others trust its top and size.
void stack_init(stack* s, int max_capacity) {
    const int capacity = max_capacity > 0 ? max_capacity : 0;
    s->data = new (std::nothrow) int[static_cast<std::size_t>(capacity)];
    s->size = s->data != nullptr ? capacity : 0;
    s->top = -1;
}

bool stack_is_empty(const stack s) {
    return s.top < 0;
}

void stack_push(stack* s, int value) {
    // Full once top reaches size - 1: with size 3, a top of 2 turns the value away silently. With
    // size 0 the test is -1 >= -1, so even the first push stops before touching data.
    if (s->top >= s->size - 1) {
        return;
    }
    ++s->top;
    s->data[s->top] = value;
}

void stack_pop(stack* s, int* val) {
    if (stack_is_empty(*s)) {
        std::puts("empty stack");
        return;
    }
    *val = s->data[s->top];
    // Only the index moves; the old value stays in its slot until a push overwrites it.
    --s->top;
}

void stack_peek(const stack s, int* val) {
    if (!stack_is_empty(s)) {
        *val = s.data[s.top];
    }
}

void print_stack(const stack s) {
    if (stack_is_empty(s)) {
        std::puts("stack is empty");
        return;
    }
    for (int i = 0; i <= s.top; ++i) {
        std::printf("[%d] ", s.data[i]);
    }
    std::putchar('\n');
}

void stack_destroy(stack* s) {
    if (s == nullptr) {
        return;
    }
    s->top = -1;
    delete[] s->data;
    s->data = nullptr;
}

void stack_to_stack(stack* stack_emet, stack* stack_dest) {
    if (stack_is_empty(*stack_emet)) {
        std::fputs("stack empty", stdout);
        return;
    }
    int valeur = 0;
    stack_pop(stack_emet, &valeur);
    stack_push(stack_dest, valeur);
}

}  // namespace colony
