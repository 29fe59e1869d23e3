// The drawing: the lengths as the Graphviz description "test2.dot", rendered
// and shown through render.cpp.
#include <cctype>
#include <charconv>
#include <cstdio>
#include <string>
#include <string_view>

#include "internal/render.h"
#include "output/output.h"
#include "sys/sys.h"

namespace colony {

namespace {

// The attributes of an edge that a change of the network closed.
constexpr const char* closed_edge = "[penwidth=2, label=\"closed\", style=dashed, color=grey]";

// The description's text, built a block at a time and handed to the file
// block by block: the numbers as printf writes them ("%d", "%f", "%g"),
// without its formatting on every line of a graph of millions of edges.
class dot_text {
  public:
    explicit dot_text(output_file& out) : out_(out) { text_.reserve(block + 512); }
    dot_text(const dot_text&) = delete;
    dot_text& operator=(const dot_text&) = delete;
    ~dot_text() { flush(); }

    dot_text& operator<<(std::string_view s) {
        text_ += s;
        if (text_.size() >= block) {
            flush();
        }
        return *this;
    }
    dot_text& operator<<(int v) {
        char digits[16];
        text_.append(digits, std::to_chars(digits, digits + sizeof digits, v).ptr);
        return *this;
    }
    // "%f" (fixed) or "%g" (general): six digits of precision, as printf's.
    static std::string_view number(double v, std::chars_format how, char (&room)[400]) {
        const std::to_chars_result r = std::to_chars(room, room + sizeof room, v, how, 6);
        return {room, static_cast<std::size_t>(r.ptr - room)};
    }
    void flush() {
        out_.write(text_);
        text_.clear();
    }

  private:
    static constexpr std::size_t block = 1 << 16;
    output_file& out_;
    std::string text_;
};

// Writes the description; each(line) calls line(from, to, length, closed)
// for every stored length, row by row in ascending target order.
template <class Each>
bool write_drawing(const Each& each) {
    remove_pictures(drawing_file_name);  // an earlier picture no longer shows this description
    output_file out(drawing_file_name);
    {
        dot_text text(out);
        text << "digraph Test {\n";
        each([&text](int from, int to, double length, bool closed) {
            if (closed) {
                text << from << "->" << to << closed_edge << "\n";
                return;
            }
            if (length == 0.0) {
                return;
            }
            char room[400];
            const std::string_view label = dot_text::number(length, std::chars_format::fixed, room);
            // "-inf" and "-nan" are neither numbers nor names for Graphviz.
            const bool quoted =
                label[0] == '-' && std::isdigit(static_cast<unsigned char>(label[1])) == 0;
            text << from << "->" << to << "[penwidth=2, label= ";
            if (quoted) {
                text << "\"" << label << "\"]\n";
            } else {
                text << label << "]\n";
            }
        });
        text << "}";
    }
    return out.close();
}

// A named or undirected graph's drawing: its nodes labelled with their names,
// and an undirected graph's edges drawn once each, without arrows.
bool write_named_drawing(const network& net) {
    remove_pictures(drawing_file_name);
    output_file out(drawing_file_name);
    {
        dot_text text(out);
        text << (net.undirected() ? "graph Test {\n" : "digraph Test {\n");
        for (int v = 0; net.named() && v < net.num(); ++v) {
            text << v << " [label=" << dot_quoted(net.name(v)) << "];\n";
        }
        const std::string_view link = net.undirected() ? "--" : "->";
        for (int from = 0; from < net.num(); ++from) {
            for (int s = net.pair_first(from); s < net.pair_first(from + 1); ++s) {
                const int to = net.pair_to(s);
                if (net.undirected() && to < from && net.length(to, from) == net.pair_length(s)) {
                    continue;  // drawn from the other end
                }
                const int slot = net.any_closed() ? net.find_edge(from, to) : -1;
                if (slot >= 0 && net.edge_closed(slot)) {
                    text << from << link << to << closed_edge << "\n";
                    continue;
                }
                char room[400];
                // The label quoted: a number's text needs no escape.
                text << from << link << to << "[penwidth=2, label=\""
                     << dot_text::number(net.pair_length(s), std::chars_format::general, room)
                     << "\"]\n";
            }
        }
        text << "}";
    }
    return out.close();
}

}  // namespace

bool create_graph_vis(const network& net) {
    if (net.named() || net.undirected()) {
        return write_named_drawing(net);
    }
    return write_drawing([&net](auto&& line) {
        for (int from = 0; from < net.num(); ++from) {
            for (int s = net.pair_first(from); s < net.pair_first(from + 1); ++s) {
                const int slot = net.any_closed() ? net.find_edge(from, net.pair_to(s)) : -1;
                line(from, net.pair_to(s), net.pair_length(s), slot >= 0 && net.edge_closed(slot));
            }
        }
    });
}

bool display_graph_vis(const drawing_options& options) {
    return render_picture(drawing_file_name, options);
}

}  // namespace colony
