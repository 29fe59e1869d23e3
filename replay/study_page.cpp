// A study's page: its data inline, the report's chart library and styles,
// and its own script, which draws each graph's distributions.
#include <string>

#include "internal/assets.h"
#include "internal/html.h"
#include "replay/replay.h"
#include "sys/sys.h"

namespace colony {

// Builds the whole page in memory, in order: the opening with the styles, the empty containers,
// then the data and the script. A single write at the end puts it in the file, and its result is
// returned.
bool write_study_page(const char* file, const std::string& title, const std::string& data) {
    // These rules are the study's own. The legend sticks to the top with a white ground and a
    // z-index, so the charts scroll beneath it and its buttons stay in reach. Charts share a row
    // equally, and min-width: 0 lets them shrink below their content's width. Table cells do not
    // wrap, so the wide table scrolls sideways inside its box and not with the page.
    std::string page = page_opening(
        "colony: " + title,
        "body { max-width: none; }\n"
        ".charts { display: flex; gap: 1em; }\n"
        ".chart { flex: 1 1 0; min-width: 0; }\n"
        ".chart h3 { font-size: 0.95em; margin: 0.6em 0 0.2em; }\n"
        ".rtd { height: 260px; position: relative; }\n"
        "#legend { position: sticky; top: 0; background: #fff; padding: 0.4em 0; z-index: 1; }\n"
        "#legend button { margin: 0 0.4em 0.3em 0; border: 1px solid #ccc; background: #fff; "
        "border-radius: 3px; padding: 0.1em 0.5em; cursor: pointer; }\n"
        "#legend button svg { vertical-align: middle; margin-right: 0.3em; }\n"
        "#legend button.off { opacity: 0.35; }\n"
        "#table-box { overflow-x: auto; }\n"
        "#table { border-collapse: collapse; width: 100%; font-size: 0.85em; }\n"
        "#table td, #table th, #epochs-table td, #epochs-table th { padding: 0.15em 0.6em; "
        "text-align: left; border-bottom: 1px solid #eee; vertical-align: bottom; }\n"
        "#table td, #epochs-table td { white-space: nowrap; }\n"
        "#epochs-table { border-collapse: collapse; font-size: 0.85em; }\n"
        "h3 { font-size: 0.95em; }\n"
        ".cd { max-width: 1200px; }\n"
        ".matrix { border-collapse: collapse; font-size: 0.85em; }\n"
        ".matrix td, .matrix th { border: 1px solid #ddd; padding: 0.1em 0.3em; white-space: "
        "nowrap; "
        "}\n"
        ".matrix td.p1 { background: #2e5a87; color: #fff; }\n"
        ".matrix td.p5 { background: #9cc3e6; }\n"
        ".matrix td.none { background: #f4f4f4; }\n"
        "details { margin: 0.6em 0; }\n");
    // The legend, table and graphs elements are empty here and are left to the script, so their
    // ids must stay as the script knows them.
    page +=
        "<p>The table first, then per graph: each line one configuration, the share of its "
        "trials whose best walk had the optimum by a given effort (a qualified run-time "
        "distribution), against the walks and against the seconds (log axes), and the share "
        "whose final path lay within a given gap of the optimum (the solution-quality "
        "distribution); then Friedman's test with the critical difference of the mean ranks, "
        "and the pairwise tests. A configuration's button hides or shows it in every chart.</p>\n"
        "<div id=\"legend\"></div>\n<h2>The table</h2>\n<div id=\"table-box\"><table "
        "id=\"table\"></table></div>\n"
        "<div id=\"graphs\"></div>\n";
    // Comes last, so the containers stand in the page before the script. The JSON text is handed
    // over as given.
    page += page_closing("study-data", data, assets::study_js, assets::study_js_size);
    return write_whole_file(file, page);
}

}  // namespace colony
