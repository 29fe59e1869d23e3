// The program driver: reads graphe.csv, asks for the ants and the rate, runs
// the colony, prints the matrices and the best path, and draws the graph.
#include "main.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "graphe/graphe.h"

namespace colony {

namespace {

// White space as formatted input skips it (the program keeps the C locale).
bool is_space(int c) {
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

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
        int c = get();
        bool negative = false;
        if (c == '+' || c == '-') {
            negative = c == '-';
            c = get();
        }
        long long value = 0;
        bool digits = false;
        bool too_big = false;
        for (; c >= '0' && c <= '9'; c = get()) {
            digits = true;
            if (!too_big) {
                value = value * 10 + (c - '0');
                too_big = value > 2147483648LL;
            }
        }
        unget(c);
        value = negative ? -value : value;
        if (!digits || too_big || value > 2147483647LL || value < -2147483648LL) {
            discard_line();
            return answer::unreadable;
        }
        *out = static_cast<int>(value);
        return answer::value;
    }

    // A double as "%lf" reads it: the longest start of the answer that is a number.
    answer read_double(double* out) {
        if (!skip_space()) {
            return answer::end;
        }
        std::string token;
        int c = get();
        for (; c != EOF && !is_space(c) && token.size() < kMaxToken; c = get()) {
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

  private:
    static constexpr std::size_t kMaxToken = 100;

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
    // False at the end of the input.
    bool skip_space() {
        int c = get();
        while (c != EOF && is_space(c)) {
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

// Why standard output first failed, when it did (a write fails only when its
// buffer is flushed, and the reason is gone by the end of the run).
int stdout_error = 0;

void flush(std::FILE* out) {
    errno = 0;
    if (std::fflush(out) != 0 && out == stdout && stdout_error == 0) {
        stdout_error = errno != 0 ? errno : EIO;
    }
}

void prompt(std::FILE* out, const char* text) {
    std::fputs(text, out);
    flush(out);
}

void end_of_input(std::FILE* out, const char* what) {
    flush(out);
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

int run_program() {
    std::srand(static_cast<unsigned int>(std::time(nullptr)));
    int nb_fourmi_perdu = 0;
    double rho = 0.0;
    int nb_fourmi = 0;
    graph g1 = main_create_graph("graphe.csv");
    if (g1 == nullptr) {
        return 1;
    }
    if (!ask_answers(stdin, stdout, &nb_fourmi, &rho)) {
        destroy_graph(g1);
        return 1;
    }
    nb_fourmi_perdu = launch_colonization(g1, nb_fourmi, rho);
    std::puts("\n length path matrix ");
    matrix_print(*g1->edges);
    std::puts("\npheromone matrix ");
    matrix_print(*g1->pheromone);
    std::printf("number of ants lost : %d\n", nb_fourmi_perdu);
    bool written = export_shortest_path(g1, "le_plus_court_chemin.txt");
    if (create_graph_vis(g1)) {
        display_graph_vis();
    } else {
        written = false;  // no picture of a stale description
    }
    destroy_graph(g1);
    flush(stdout);
    if (std::ferror(stdout) || stdout_error != 0) {
        std::fprintf(stderr, "standard output: cannot write: %s\n",
                     std::strerror(stdout_error != 0 ? stdout_error : EIO));
        return 1;
    }
    return written ? 0 : 1;
}

}  // namespace colony

#ifndef COLONY_NO_ENTRY_POINT
int main() {
    return colony::run_program();
}
#endif
