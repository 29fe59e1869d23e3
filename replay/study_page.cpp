// A study's page: its data inline, the report's chart library and styles,
// and its own script, which draws each graph's distributions.
#include <string>

#include "internal/assets.h"
#include "internal/html.h"
#include "replay/replay.h"
#include "sys/sys.h"

namespace colony {

bool write_study_page(const char* file, const std::string& title, const std::string& data) {
    std::string page =
        page_opening("colony: " + title, ".rtd { height: 320px; position: relative; }\n");
    page +=
        "<p>Each line is one configuration: the share of its trials whose best walk had the "
        "optimum by a given effort (a qualified run-time distribution), against the walks and "
        "against the seconds (log axes), and the share whose final path lay within a given "
        "gap of the optimum (the solution-quality distribution).</p>\n"
        "<div id=\"graphs\"></div>\n<h2>The table</h2>\n<table id=\"table\"></table>\n";
    page += page_closing("study-data", data, assets::study_js, assets::study_js_size);
    return write_whole_file(file, page);
}

}  // namespace colony
