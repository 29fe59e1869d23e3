// The settings a study's graphs and configurations may give, each as the
// command line's option it becomes.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "driver/driver.h"

namespace colony {

using ojson = nlohmann::ordered_json;

// A setting of a study: an option of the option table, by its key.
using kind = value_kind;
using setting = study_key;

// A configuration's settings, and a graph's (how to read it, its ends and
// its changes).
const std::vector<setting>& config_settings();
const std::vector<setting>& graph_settings();

// "a string", "a number", ...: what a fault says was expected.
const char* kind_name(kind k);
bool of_kind(const ojson& v, kind k);

// A value as an option's text: a string as it is, a number as JSON writes it.
std::string option_text(const ojson& v);
// "--alpha=2", or "--local-search" for a flag that is true (nothing for false).
void add_option(std::vector<std::string>& args, const setting& s, const ojson& v);
// The setting of the table named `key`, or null.
const setting* find_setting(const std::vector<setting>& table, const std::string& key);

}  // namespace colony
