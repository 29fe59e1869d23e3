// A study's page: its data inline, the report's chart library and styles,
// and its own script, which draws each graph's distributions.
#include <string>

#include "internal/assets.h"
#include "replay/replay.h"
#include "sys/sys.h"

namespace colony {

namespace {

std::string html_text(const std::string& text) {
    std::string out;
    for (const char c : text) {
        out += c == '&' ? "&amp;" : c == '<' ? "&lt;" : c == '>' ? "&gt;" : std::string(1, c);
    }
    return out;
}

}  // namespace

bool write_study_page(const char* file, const std::string& title, const std::string& data) {
    // Inside <script>, JSON may hold no "</": every '<' is written as \u003c.
    std::string safe;
    safe.reserve(data.size());
    for (const char c : data) {
        safe += c == '<' ? std::string("\\u003c") : std::string(1, c);
    }
    const std::string heading = html_text("colony: " + title);
    std::string page;
    page += "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n";
    page += "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n";
    page += "<title>" + heading + "</title>\n<style>\n";
    page.append(assets::page_css, assets::page_css_size);
    page += ".rtd { height: 320px; position: relative; }\n";
    page += "</style>\n</head>\n<body>\n<h1>" + heading + "</h1>\n";
    page +=
        "<p>Each line is one configuration: the share of its trials whose best walk had the "
        "optimum by a given effort (a qualified run-time distribution), against the walks and "
        "against the seconds (log axes), and the share whose final path lay within a given "
        "gap of the optimum (the solution-quality distribution).</p>\n"
        "<div id=\"graphs\"></div>\n<h2>The table</h2>\n<table id=\"table\"></table>\n"
        "<script id=\"study-data\" type=\"application/json\">";
    page += safe;
    page += "</script>\n<script>\n";
    page.append(assets::chart_js, assets::chart_js_size);
    page += "\n</script>\n<script>\n";
    page.append(assets::study_js, assets::study_js_size);
    page += "</script>\n</body>\n</html>\n";
    return write_whole_file(file, page);
}

}  // namespace colony
