// The files the report's page holds inline, made into arrays at build time
// (cmake/embed.cmake): the chart library, the pages' scripts and their styles.
#pragma once

#include <cstddef>

namespace colony::assets {

extern const char chart_js[];
extern const std::size_t chart_js_size;
extern const char page_js[];
extern const std::size_t page_js_size;
extern const char page_css[];
extern const std::size_t page_css_size;
extern const char study_js[];
extern const std::size_t study_js_size;

}  // namespace colony::assets
