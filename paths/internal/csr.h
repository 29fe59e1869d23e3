// The compressed sparse row copy of a network's edges that the exact path
// and the goal's bounds run Boost.Graph's searches on.
#pragma once

#include <boost/graph/compressed_sparse_row_graph.hpp>
#include <cstdint>

namespace colony {

// An edge's length, as a bundled property.
struct arc {
    double length;
};

// Node and edge indices of 32 bits: the network's are ints.
using csr_graph =
    boost::compressed_sparse_row_graph<boost::directedS, boost::no_property, arc,
                                       boost::no_property, std::uint32_t, std::uint32_t>;

}  // namespace colony
