// The pages' shared frame: escaped text, the opening with the styles, and
// the closing with the inline data and the scripts.
#include "internal/html.h"

#include "internal/assets.h"

namespace colony {

// Each character is replaced once, so the ampersand of a new entity is not escaped again: a<b
// becomes a&lt;b. Quotes are left as they are, so the result suits element text, not attribute
// values.
std::string html_text(const std::string& text) {
    std::string out;
    for (const char c : text) {
        out += c == '&' ? "&amp;" : c == '<' ? "&lt;" : c == '>' ? "&gt;" : std::string(1, c);
    }
    return out;
}

std::string page_opening(const std::string& title, const char* extra_css) {
    const std::string heading = html_text(title);
    std::string page;
    page += "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n";
    page += "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n";
    page += "<title>" + heading + "</title>\n<style>\n";
    page.append(assets::page_css, assets::page_css_size);
    // Inserted unescaped, unlike the title, so it must be valid CSS.
    page += extra_css;
    page += "</style>\n</head>\n<body>\n<h1>" + heading + "</h1>\n";
    return page;
}

std::string page_closing(const char* data_id, const std::string& data, const char* script,
                         std::size_t script_size) {
    std::string page = "<script id=\"" + std::string(data_id) + "\" type=\"application/json\">";
    page.reserve(page.size() + data.size() + assets::chart_js_size + script_size + 100);
    for (const char c : data) {
        page += c == '<' ? std::string("\\u003c") : std::string(1, c);
    }
    page += "</script>\n<script>\n";
    // Scripts run in page order: the data and the chart library must both come before the script
    // that uses them.
    page.append(assets::chart_js, assets::chart_js_size);
    page += "\n</script>\n<script>\n";
    page.append(script, script_size);
    page += "</script>\n</body>\n</html>\n";
    return page;
}

}  // namespace colony
