// One way in for every format: the classic file, with --from and --to in
// place of its header's ends, or a named format.
#include <cstdio>
#include <optional>
#include <string>

#include "formats/formats.h"
#include "sys/sys.h"

namespace colony {

std::optional<network> load_graph(const char* filename, const input_options& options,
                                  std::FILE* console, std::FILE* diag, int& status) {
    status = 1;
    const input_format format = options.format;
    if (format != input_format::classic) {
        // A format that cannot name its ends needs both before the file is read.
        if ((format == input_format::edgelist || format == input_format::dimacs) &&
            !options.ends_optional) {
            if (const std::optional<std::string> missing =
                    missing_ends(format, options.from.has_value(), options.to.has_value())) {
                std::fprintf(diag, "colony: %s\nTry 'colony --help'.\n", missing->c_str());
                status = 2;
                return std::nullopt;
            }
        }
        return load_named_graph(filename, options, diag, status);
    }
    std::optional<network> net = load_network_file(filename, console);
    if (!net) {
        return std::nullopt;
    }
    if (options.undirected) {
        std::fputs(
            "colony: warning: --undirected has no effect on a classic file, whose "
            "edges are directed\n",
            diag);
    }
    if (options.from || options.to) {  // they override the header
        int ends[2] = {0, net->food()};
        const std::optional<std::string>* given[2] = {&options.from, &options.to};
        for (int k = 0; k < 2; ++k) {
            if (*given[k] &&
                (scan_whole_int(**given[k], ends[k]) != scan::good || !net->valid(ends[k]))) {
                std::fprintf(diag, "colony: %s: no node '%s' in %s\n", k == 0 ? "--from" : "--to",
                             given[k]->value().c_str(), filename);
                status = 2;
                return std::nullopt;
            }
        }
        net = with_ends(*net, ends[0], ends[1]);
    }
    return net;
}

}  // namespace colony
