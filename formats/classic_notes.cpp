// The classic reader's warnings: the first few of each kind, in file order,
// among the bad lines' messages, then how many in all.
#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "internal/classic.h"
#include "network/network.h"

namespace colony::classic {

namespace {

// Orders notes by the piece they concern, and within one piece by `order`. The reader gives a long
// line's note the order -1, so it comes ahead of a note with order 0 on the same piece.
bool earlier(const note& a, const note& b) {
    return a.piece != b.piece ? a.piece < b.piece : a.order < b.order;
}

}  // namespace

// Keeps the earliest notes of each kind, whatever order they arrive in: a long line is noted
// during reading, a negative length on a way to the food only once the network is built. The kind
// indexes both arrays, so it must be below `oddity_kinds`.
void oddities::add(const note& n) {
    std::vector<note>& first = first_[n.kind];
    // Counted before the list is cut, so the total includes the notes that are dropped.
    ++counts_[n.kind];
    first.push_back(n);
    std::sort(first.begin(), first.end(), earlier);
    // The list was within the limit before this note, so dropping one is enough. The last after
    // sorting is the latest in the file, which may be an older note that the new one displaces.
    if (first.size() > max_reported_oddities) {
        first.pop_back();
    }
}

// Merges the notes with the bad lines' messages by piece number. `errors` must already be in
// ascending order of piece, since only the notes are sorted here.
void oddities::say(const char* name, std::FILE* diag,
                   const std::vector<std::pair<int, std::string>>& errors) const {
    std::vector<note> all;
    for (const std::vector<note>& first : first_) {
        all.insert(all.end(), first.begin(), first.end());
    }
    // Each kind's list is sorted, but the lists joined end to end are not.
    std::sort(all.begin(), all.end(), earlier);
    std::size_t e = 0;
    for (const note& n : all) {
        // The comparison is strict, so a note goes before an error on the same piece: errors at
        // pieces 2 and 5 with notes at 3 and 5 come out as error 2, note 3, note 5, error 5.
        for (; e < errors.size() && errors[e].first < n.piece; ++e) {
            std::fputs(errors[e].second.c_str(), diag);
        }
        std::fprintf(diag, "%s:%d: warning: ", name, n.line);
        say_one(n, diag);
    }
    // The errors that lie at or after the last note's piece, or all of them when there are no
    // notes.
    for (; e < errors.size(); ++e) {
        std::fputs(errors[e].second.c_str(), diag);
    }
    // With bad lines the totals per kind are left out; `read_network` refuses the file and gives
    // the total of bad lines itself.
    if (!errors.empty()) {
        return;
    }
    // Indexed by kind, so the entries must keep the order of the kinds' values.
    static const char* const plural[oddity_kinds] = {"self-loops",
                                                     "NaN lengths",
                                                     "infinite lengths",
                                                     "lengths between -1 and 1",
                                                     "pairs given twice",
                                                     "lines longer than 99 characters",
                                                     "lengths of 0",
                                                     "negative lengths on a way to the food",
                                                     "lengths that leave the int range"};
    for (int kind = 0; kind < oddity_kinds; ++kind) {
        // A count equal to the limit needs no total, as all its notes were shown.
        if (counts_[kind] > max_reported_oddities) {
            std::fprintf(diag, "%s: warning: %d %s in all, the first %d shown\n", name,
                         counts_[kind], plural[kind], max_reported_oddities);
        }
    }
}

// Finishes the line whose file name and line number `say` has already written, so each message
// must end in a newline.
void oddities::say_one(const note& n, std::FILE* diag) {
    switch (n.kind) {
        case repeated_pair:
            std::fprintf(diag, "%d -> %d was given before with the length %g: the first stays\n",
                         n.from, n.to, n.before);
            break;
        case nan_length:
            std::fprintf(diag,
                         "the length of %d -> %d is NaN: every choice from node %d goes to "
                         "node 0\n",
                         n.from, n.to, n.from);
            break;
        case infinite_length:
            std::fprintf(diag, "the length of %d -> %d is infinite: no ant takes it\n", n.from,
                         n.to);
            break;
        case short_length:
            std::fprintf(diag,
                         "the length %g of %d -> %d lies between -1 and 1: it is stored and "
                         "drawn, but no ant takes it\n",
                         n.length, n.from, n.to);
            break;
        case self_loop:
            std::fprintf(diag, "a self-loop on node %d: an ant that draws it is lost\n", n.from);
            break;
        case long_line:  // `from` holds the number of pieces
            std::fprintf(diag, "line %d is longer than 99 characters: read as %d lines\n", n.line,
                         n.from);
            break;
        case zero_length:
            std::fprintf(diag, "the length of %d -> %d is 0: it is no edge\n", n.from, n.to);
            break;
        case negative_on_way:
            std::fprintf(diag,
                         "the length %g of %d -> %d is negative and lies on a way to the "
                         "food: a walk through it can total 0 or less, and lose its ants\n",
                         n.length, n.from, n.to);
            break;
        case huge_length:
            // A length of 1500000000 fits an int, but taken twice it makes 3000000000, above
            // 2147483647; a length that does not fit fails on the first step.
            if (fits_int(n.length)) {
                std::fprintf(diag,
                             "the length %g of %d -> %d is so long that a walk taking it "
                             "twice leaves the int range: such an ant is lost\n",
                             n.length, n.from, n.to);
            } else {
                std::fprintf(diag,
                             "the length %g of %d -> %d leaves the int range: every ant that "
                             "takes it is lost\n",
                             n.length, n.from, n.to);
            }
            break;
        case oddity_kinds:
            break;
    }
}

}  // namespace colony::classic
