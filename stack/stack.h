// A bounded last-in-first-out stack of ints.
#pragma once

namespace colony {

struct _stack {
    int size;   // capacity
    int top;    // index of the top value, -1 when empty
    int* data;  // bottom at index 0
};
typedef struct _stack stack;

// A negative capacity gives a stack of capacity 0; so does a refused memory
// request (then `data` is null), so that no push ever writes through it.
void stack_init(stack* s, int max_capacity);
void print_stack(const stack s);
void stack_push(stack* s, int value);
void stack_pop(stack* s, int* val);
// Leaves *val unchanged when the stack is empty.
void stack_peek(const stack s, int* val);
bool stack_is_empty(const stack s);
// Releases the values (not the record); does nothing for null.
void stack_destroy(stack* s);
void stack_to_stack(stack* stack_emet, stack* stack_dest);

}  // namespace colony
