// What the report's page and a study's page share: escaped text, and the
// page around their own parts (the styles, the inline data, Chart.js and
// the page's own script).
#pragma once

#include <cstddef>
#include <string>

namespace colony {

// Text for inside an HTML element: &, < and > escaped.
std::string html_text(const std::string& text);

// From the doctype to the heading: the title (escaped here), the report's
// styles and `extra_css`.
std::string page_opening(const std::string& title, const char* extra_css = "");

// The JSON `data` inline as <script id=DATA_ID>, Chart.js, the page's own
// script, and the end of the page. Inside <script> JSON may hold no "</":
// every '<' is written as \u003c, which only strings can hold.
std::string page_closing(const char* data_id, const std::string& data, const char* script,
                         std::size_t script_size);

}  // namespace colony
