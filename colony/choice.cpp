// The choice rule over a network node's ant edges on a given draw.
#include "colony/choice.h"
#include "colony/colony.h"
#include "internal/roulette.h"

namespace colony {

int network_choice_for_draw(const run_state& state, int noeud, double draw) {
    if (!state.net().valid(noeud)) {
        return noeud;
    }
    return pick_listed(state.net(), state.levels(), noeud, given_draw{draw}).next;
}

}  // namespace colony
