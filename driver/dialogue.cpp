// The console dialogue: the number of ants and the evaporation rate, asked
// again until they can be read.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "graphe/scan.h"
#include "main.h"

namespace colony {

namespace {

enum class answer { value, unreadable, end };

// Reads answers the way formatted input does (several answers may share a
// line), with the pushback that an unreadable answer needs.
class answer_reader {
  public:
    explicit answer_reader(std::FILE* in) : in_(in) {}

    // An int as "%d" reads it; a number beyond the int range is unreadable.
    answer read_int(int* out) {
        if (!skip_space()) {
            return answer::end;
        }
        if (scan_int(*this, *out) != scan::good) {
            discard_line();
            return answer::unreadable;
        }
        return answer::value;
    }

    // A double as "%lf" reads it: the longest start of the answer that is a number.
    answer read_double(double* out) {
        if (!skip_space()) {
            return answer::end;
        }
        std::string token;
        int c = get();
        for (; c != EOF && !is_space(c) && token.size() < max_token; c = get()) {
            token.push_back(static_cast<char>(c));
        }
        unget(c);
        char* end = nullptr;
        const double value = std::strtod(token.c_str(), &end);
        const std::size_t used = static_cast<std::size_t>(end - token.c_str());
        if (used == 0) {
            discard_line();
            return answer::unreadable;
        }
        for (std::size_t i = token.size(); i > used; --i) {
            unget(static_cast<unsigned char>(token[i - 1]));
        }
        *out = value;
        return answer::value;
    }

    // The character source scan_int reads.
    int get() {
        if (!back_.empty()) {
            const int c = static_cast<unsigned char>(back_.back());
            back_.pop_back();
            return c;
        }
        return std::getc(in_);
    }
    void unget(int c) {
        if (c != EOF) {
            back_.push_back(static_cast<char>(c));
        }
    }

  private:
    static constexpr std::size_t max_token = 100;

    // False at the end of the input.
    bool skip_space() {
        int c = get();
        while (is_space(c)) {
            c = get();
        }
        unget(c);
        return c != EOF;
    }
    void discard_line() {
        int c = get();
        while (c != EOF && c != '\n') {
            c = get();
        }
    }

    std::FILE* in_;
    std::string back_;  // pushed-back characters, the next one last
};

void prompt(std::FILE* out, const char* text) {
    std::fputs(text, out);
    flush_output(out);
}

void end_of_input(std::FILE* out, const char* what) {
    flush_output(out);
    std::fprintf(stderr, "\nend of input: %s\n", what);
}

}  // namespace

bool ask_answers(std::FILE* in, std::FILE* out, int* nb_fourmi, double* rho) {
    answer_reader reader(in);
    prompt(out, "number of ants : ");
    for (;;) {
        const answer a = reader.read_int(nb_fourmi);
        if (a == answer::end) {
            end_of_input(out, "the number of ants was not given");
            return false;
        }
        if (a == answer::value) {
            break;
        }
        prompt(out, "number of ants : ");
    }
    prompt(out, "rate of evaporation [rate < 1 and rate > 0] : ");
    for (;;) {
        const answer a = reader.read_double(rho);
        if (a == answer::end) {
            end_of_input(out, "no evaporation rate between 0 and 1 was given");
            return false;
        }
        if (a == answer::value && *rho > 0.0 && *rho < 1.0) {  // NaN fails both tests
            return true;
        }
        prompt(out, "[rate < 1 and rate > 0] : ");
    }
}

}  // namespace colony
