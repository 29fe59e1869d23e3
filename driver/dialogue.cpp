// The console dialogue: the number of ants and the evaporation rate, asked
// again until they can be read.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "driver/driver.h"
#include "sys/sys.h"

namespace colony {

namespace {

enum class answer { value, unreadable, end };

// Reads answers as words: a number must be followed by white space or the end
// of the input, so that "1.5" is no count of ants and "0,5" no rate. Several
// answers may share a line; an unreadable one discards the rest of its line.
class answer_reader {
  public:
    // `input_error`: why the input cannot be read, when that is known beforehand.
    answer_reader(std::FILE* in, int input_error) : in_(in), read_error_(input_error) {}

    // An int as "%d" reads it, and nothing else in the word; a number beyond
    // the int range is unreadable.
    answer read_int(int* out) {
        std::string word;
        if (!read_word(word)) {
            return answer::end;
        }
        const scan s = word.size() > max_word ? scan::out_of_range : scan_whole_int(word, *out);
        if (s != scan::good) {
            return unreadable(word, s == scan::out_of_range ? "out of range" : "not a whole number",
                              false);
        }
        return answer::value;
    }

    // A double in any form strtod takes, and nothing else in the word.
    answer read_double(double* out) {
        std::string word;
        if (!read_word(word)) {
            return answer::end;
        }
        if (word.size() > max_word || !scan_whole_double(word, *out)) {
            return unreadable(word, "not a number", true);
        }
        return answer::value;
    }

    // Why the input could not be read (0: it ended).
    int read_error() const { return read_error_; }

  private:
    // The longest word kept; a longer one is read to its end and is unreadable.
    static constexpr std::size_t max_word = 4096;

    int get() {
        if (read_error_ != 0) {
            return EOF;
        }
        const int c = std::getc(in_);
        if (c == EOF && std::ferror(in_) && read_error_ == 0) {
            read_error_ = errno != 0 ? errno : EIO;
        }
        return c;
    }

    // The next word, after any white space; false at the end of the input. The
    // white space that ends the word stays unread.
    bool read_word(std::string& word) {
        int c = get();
        while (is_space(c)) {
            c = get();
        }
        if (c == EOF) {
            return false;
        }
        for (; c != EOF && !is_space(c); c = get()) {
            if (word.size() <= max_word) {
                word.push_back(static_cast<char>(c));
            }
        }
        if (c != EOF) {
            std::ungetc(c, in_);
        }
        return true;
    }

    // Says why the word is asked again (a decimal number written with a comma
    // gets the hint), then discards the rest of its line.
    answer unreadable(const std::string& word, const char* why, bool decimal) {
        flush_output(stdout);
        if (decimal && word.find(',') != std::string::npos) {
            std::fputs(
                "an answer was not understood: write numbers with a decimal point, not a "
                "comma\n",
                stderr);
        } else {
            std::fprintf(stderr, "%s: %s\n", why, shown(word).c_str());
        }
        int c = get();
        while (c != EOF && c != '\n') {
            c = get();
        }
        return answer::unreadable;
    }

    // A word as a message quotes it: at most 40 characters.
    static std::string shown(const std::string& word) {
        return word.size() <= 40 ? word : word.substr(0, 40) + "...";
    }

    std::FILE* in_;
    int read_error_ = 0;
};

void prompt(std::FILE* out, const char* text) {
    std::fputs(text, out);
    flush_output(out);
}

// The input ended, or could not be read, before the answer `what` was given.
void no_answer(std::FILE* out, const answer_reader& reader, const char* what) {
    flush_output(out);
    if (reader.read_error() != 0) {
        std::fprintf(stderr, "standard input: cannot read: %s\n",
                     std::strerror(reader.read_error()));
    } else {
        std::fprintf(stderr, "\nend of input: %s\n", what);
    }
}

}  // namespace

bool ask_answers(std::FILE* in, std::FILE* out, int* nb_fourmi, double* rate, bool ask_ants,
                 bool ask_rate, int input_error) {
    answer_reader reader(in, input_error);
    if (ask_ants) {
        prompt(out, "number of ants : ");
    }
    while (ask_ants) {
        const answer a = reader.read_int(nb_fourmi);
        if (a == answer::end) {
            no_answer(out, reader, "the number of ants was not given");
            return false;
        }
        if (a == answer::value) {
            break;
        }
        prompt(out, "number of ants : ");
    }
    if (!ask_rate) {
        return true;
    }
    prompt(out, "rate of evaporation [rate < 1 and rate > 0] : ");
    for (;;) {
        const answer a = reader.read_double(rate);
        if (a == answer::end) {
            no_answer(out, reader, "no evaporation rate between 0 and 1 was given");
            return false;
        }
        if (a == answer::value && *rate > 0.0 && *rate < 1.0) {  // NaN fails both tests
            return true;
        }
        if (a == answer::value) {
            flush_output(out);
            std::fprintf(stderr, "not strictly between 0 and 1: %g\n", *rate);
        }
        prompt(out, "[rate < 1 and rate > 0] : ");
    }
}

}  // namespace colony
