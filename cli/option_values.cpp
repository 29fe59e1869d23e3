// The values of the options: the one rule for whole and decimal numbers,
// the bounds of each, and the usage errors that name the option.
#include <algorithm>
#include <cstdio>
#include <string>

#include "internal/options.h"
#include "sys/sys.h"

namespace colony {

std::string range_text(const range& bounds) {
    if (bounds.open) {
        return "strictly between " + number_text(bounds.low) + " and " + number_text(bounds.high);
    }
    return number_text(bounds.low) + " .. " + number_text(bounds.high);
}

std::string long_name(const option_row& row) {
    const std::string names = row.names;
    return names.substr(names.find("--"));
}

std::string setting_key(const option_row& row) {
    std::string key = long_name(row).substr(2);
    std::replace(key.begin(), key.end(), '-', '_');
    return key;
}

std::string off_switch(const option_row& row) {
    if (row.value != nullptr) {
        return "";
    }
    const std::string off = "--no-" + long_name(row).substr(2);
    for (const option_row& other : option_table()) {
        if (long_name(other) == off) {
            return off;
        }
    }
    return "";
}

namespace {

// The number rules every numeric option shares: a whole number is an
// optional sign and decimal digits; a decimal number has no hexadecimal
// form and no words such as "inf".
bool decimal_form(const std::string& text) {
    for (const char c : text) {
        if (!(is_digit(c) || c == '.' || c == '+' || c == '-' || c == 'e' || c == 'E')) {
            return false;
        }
    }
    return true;
}

}  // namespace

int ants_value(const option_row& row, const std::string& text) {
    int value = 0;
    const scan s = scan_whole_int(text, value);
    if (s == scan::out_of_range || (s == scan::good && value < row.bounds.low)) {
        throw usage_error{"--ants: '" + text + "' is not a count of ants (" +
                          range_text(row.bounds) + ")"};
    }
    if (s != scan::good) {
        throw usage_error{"--ants: '" + text + "' is not a whole number"};
    }
    return value;
}

// A whole number within the row's bounds.
int count_value(const option_row& row, const std::string& text) {
    int value = 0;
    if (scan_whole_int(text, value) != scan::good || value < row.bounds.low ||
        value > row.bounds.high) {
        throw usage_error{long_name(row) + ": '" + text + "' is not a whole number from " +
                          number_text(row.bounds.low) + " to " + number_text(row.bounds.high)};
    }
    return value;
}

// A decimal number within the row's bounds.
double decimal_value(const option_row& row, const std::string& text) {
    double value = 0.0;
    const bool number = decimal_form(text) && scan_whole_double(text, value);
    if (row.bounds.open) {
        if (!number) {
            throw usage_error{long_name(row) + ": '" + text + "' is not a number"};
        }
        if (!(value > row.bounds.low && value < row.bounds.high)) {
            throw usage_error{long_name(row) + ": '" + text + "' is not " + range_text(row.bounds)};
        }
        return value;
    }
    if (!number || !(value >= row.bounds.low && value <= row.bounds.high)) {
        throw usage_error{long_name(row) + ": '" + text + "' is not a number from " +
                          number_text(row.bounds.low) + " to " + number_text(row.bounds.high)};
    }
    return value;
}

unsigned seed_value(const option_row& row, const std::string& text) {
    const std::string digits_part = !text.empty() && text[0] == '+' ? text.substr(1) : text;
    unsigned long long value = 0;
    bool digits = !digits_part.empty();
    for (const char c : digits_part) {
        digits = digits && is_digit(c);
        if (digits) {
            value = value * 10 + static_cast<unsigned>(c - '0');
            digits = value <= static_cast<unsigned long long>(row.bounds.high);
        }
    }
    if (!digits) {
        throw usage_error{"--seed: '" + text + "' is not a seed (" + range_text(row.bounds) + ")"};
    }
    return static_cast<unsigned>(value);
}

// A name that must not be empty: `what` is what it names.
std::string name_value(const option_row& row, const std::string& text, const char* what) {
    if (text.empty()) {
        throw usage_error{long_name(row) + ": the " + what + "'s name is empty"};
    }
    return text;
}

}  // namespace colony
