// Creation and release of an ant record and its path stack.
#include "fourmi/fourmi.h"

#include <new>

namespace colony {

// Builds the ant in stages, each failure freeing what earlier stages made, so the caller gets a
// complete ant or null.
frmi create_fourmi(int nb_sommet) {
    frmi ant = new (std::nothrow) _fourmi{};
    if (ant == nullptr) {
        return nullptr;
    }
    ant->path = new (std::nothrow) stack{};
    if (ant->path == nullptr) {
        delete ant;
        return nullptr;
    }
    stack_init(ant->path, nb_sommet);
    // A null buffer is the only sign of failure checked after stack_init.
    if (ant->path->data == nullptr) {
        delete ant->path;
        delete ant;
        return nullptr;
    }
    ant->distance = 0;
    ant->depose_pheromone = 0;
    ant->ttl = nb_sommet;
    return ant;
}

void destroy_fourmi(frmi f) {
    if (f == nullptr) {
        return;
    }
    // Inner to outer: the stack is reached through f, so f must go last.
    stack_destroy(f->path);
    delete f->path;
    delete f;
}

}  // namespace colony
