// The settings a study's graphs and configurations may give, each as the
// command line's option it becomes (the option table says which).
#include "internal/study_settings.h"

namespace colony {

const std::vector<setting>& config_settings() {
    return study_keys(study_part::config);
}

const std::vector<setting>& graph_settings() {
    return study_keys(study_part::graph);
}

const char* kind_name(kind k) {
    switch (k) {
        case kind::text:
            return "a string";
        case kind::number:
            return "a number";
        case kind::count:
            return "a whole number";
        case kind::flag:
            return "true or false";
    }
    return "";
}

bool of_kind(const ojson& v, kind k) {
    switch (k) {
        case kind::text:
            return v.is_string();
        case kind::number:
            return v.is_number();
        case kind::count:
            return v.is_number_integer();
        case kind::flag:
            return v.is_boolean();
    }
    return false;
}

// A value as an option's text: a string as it is, a number as JSON writes it.
std::string option_text(const ojson& v) {
    return v.is_string() ? v.get<std::string>() : v.dump();
}

// "--alpha=2", or "--local-search" for a flag that is true (nothing for
// false, or its switch for false where it has one: "--no-learn").
void add_option(std::vector<std::string>& args, const setting& s, const ojson& v) {
    if (s.type == kind::flag) {
        if (v.get<bool>()) {
            args.emplace_back(s.option);
        } else if (!s.off.empty()) {
            args.push_back(s.off);
        }
        return;
    }
    args.push_back(std::string(s.option) + "=" + option_text(v));
}

const setting* find_setting(const std::vector<setting>& table, const std::string& key) {
    for (const setting& s : table) {
        if (key == s.key) {
            return &s;
        }
    }
    return nullptr;
}

}  // namespace colony
