// irace's parameter file of a method, written from the option table: each
// setting the method reads that irace may tune, by its study key, with its
// switch, its type and domain, and the condition under which it counts.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "internal/options.h"

namespace colony {

std::string irace_parameters(method m) {
    struct line {
        std::string name;
        std::string sw;
        std::string domain;
        std::string condition;
    };
    std::vector<line> lines = {
        {"method", "\"--method=\"", std::string("c (") + method_name(m) + ")", ""}};
    for (const option_row& row : option_table()) {
        const bool read = row.setting == 0 || (method_info(m).settings & row.setting) != 0;
        // A method that lays no trails has no rate to tune.
        const bool rate = long_name(row) == "--rate";
        if (row.irace == nullptr || !read || (m == method::classic && row.setting != 0) ||
            (rate && !method_info(m).trails)) {
            continue;
        }
        const std::string condition =
            row.irace_if != nullptr ? std::string("| ") + row.irace_if : "";
        lines.push_back({setting_key(row), "\"" + long_name(row) + "=\"", row.irace, condition});
    }
    std::size_t name_width = 0;
    std::size_t switch_width = 0;
    std::size_t domain_width = 0;
    for (const line& l : lines) {
        name_width = std::max(name_width, l.name.size());
        switch_width = std::max(switch_width, l.sw.size());
        domain_width = std::max(domain_width, l.domain.size());
    }
    std::string text = std::string("# irace's parameters of colony --method ") + method_name(m) +
                       ", from its option table.\n"
                       "# A flag's value is true or false, as colony takes it: --flag=true\n"
                       "# is the flag, --flag=false its absence (--learn=false: --no-learn).\n";
    for (const line& l : lines) {
        std::string row = l.name + std::string(name_width - l.name.size() + 2, ' ') + l.sw +
                          std::string(switch_width - l.sw.size() + 2, ' ') + l.domain;
        if (!l.condition.empty()) {
            row += std::string(domain_width - l.domain.size() + 2, ' ') + l.condition;
        }
        text += row + "\n";
    }
    return text;
}

}  // namespace colony
