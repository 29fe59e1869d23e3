// The report's page without a browser: the frames a recorder keeps, the
// size of a large page, names that try to end the page's script, and
// Graphviz's layout of named nodes.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "files.h"
#include "replay/replay.h"

namespace colony {
namespace {

// 125 nodes, 4 edges each: 500 edges, the first node's name hostile.
network five_hundred_edges() {
    std::vector<network::pair_entry> pairs;
    std::vector<std::string> names;
    for (int v = 0; v < 125; ++v) {
        names.push_back(v == 1 ? "</script><script>alert(1)</script>"
                               : "node " + std::to_string(v));
        for (int k = 1; k <= 4; ++k) {
            pairs.push_back({v, (v + k * 17) % 125, 1.0 + k / 3.0});
        }
    }
    return network(125, 0, 124, std::move(pairs), edge_rule::positive, std::move(names));
}

TEST(Page, ALargeRunStaysSmallAndCannotEndItsScript) {
    const network net = five_hundred_edges();
    run_state state(net, 1);
    frame_recorder recorder(net, 10000);
    best_walk best{true, {0, 17, 34, 124}, 12.5, 7};
    // 400 moments, every level changed each time to a number of full precision.
    for (int m = 1; m <= 400; ++m) {
        for (std::size_t s = 0; s < net.edge_count(); ++s) {
            state.levels()[s] = (static_cast<double>(s) + m) / 3.0;
        }
        colony_moment moment;
        moment.walks = 25 * m;
        moment.best = &best;
        moment.state = &state;
        recorder.see(moment);
    }
    ASSERT_EQ(recorder.frames().size(), 100u);
    EXPECT_EQ(recorder.frames().front().walks, 100);
    EXPECT_EQ(recorder.frames().back().walks, 10000);
    EXPECT_EQ(recorder.frames().back().levels.size(), 500u);
    EXPECT_EQ(recorder.curve().size(), 400u);
    // A layout of Graphviz's kind: every edge a spline of two pieces.
    laid_out_graph layout;
    layout.width = 2000.0;
    layout.height = 1500.0;
    for (int v = 0; v < net.num(); ++v) {
        layout.nodes.push_back({v * 15.5, v * 11.25, 54.0, 36.0});
    }
    const std::vector<drawn_edge> edges = drawn_edges(net);
    ASSERT_EQ(edges.size(), 500u);
    for (std::size_t k = 0; k < edges.size(); ++k) {
        layout.edges.push_back(
            "M1234.5,1034.2 C1211.3,1001.7 1187.9,968.4 1163.2,934.8 C1140.6,904.1 "
            "1118.3,873.5 1097.1,844.2 L1090.6,835.3");
    }
    report_content content;
    content.net = &net;
    content.title = "Valjean & Cosette <big>.gv";
    content.ants = 10000;
    content.parameters = {{"graph", "big.gv"}};
    content.run = &recorder;
    fixture::scratch_dir dir;
    const std::string page = dir / "report.html";
    ASSERT_TRUE(write_html_report(page.c_str(), content, layout, ""));
    const std::string text = fixture::read_file(page);
    EXPECT_LT(text.size(), 2u * 1024 * 1024);
    EXPECT_EQ(text.find("alert(1)</script>"), std::string::npos);
    EXPECT_NE(text.find("\\u003c/script>\\u003cscript>alert(1)\\u003c/script>"), std::string::npos);
    // The title as text: its three special characters escaped, every other kept.
    EXPECT_NE(text.find("<title>colony: Valjean &amp; Cosette &lt;big&gt;.gv</title>"),
              std::string::npos);
}

// Graphviz lays out every node with its own name, the first as much as the
// others: a node whose name is long is as wide as its name wherever it is.
TEST(Page, GraphvizLaysOutEveryNodeByItsName) {
    const std::string long_name = "Saint-Remy-de-Provence, Bouches-du-Rhone";
    for (int wide = 0; wide < 3; ++wide) {
        std::vector<std::string> names = {"a", "b", "c"};
        names[static_cast<std::size_t>(wide)] = long_name;
        const network net(3, 0, 2, {{0, 1, 1.0}, {1, 2, 1.0}}, edge_rule::positive, names);
        std::string why;
        const std::optional<laid_out_graph> g = lay_out(net, drawn_edges(net), 0, why);
        ASSERT_TRUE(g) << why;
        for (int v = 0; v < 3; ++v) {
            const double w = g->nodes[static_cast<std::size_t>(v)].w;
            if (v == wide) {
                EXPECT_GT(w, 200.0) << "node " << v;
            } else {
                EXPECT_LT(w, 100.0) << "node " << v;
            }
        }
    }
}

}  // namespace
}  // namespace colony
