// The platform the program runs on, and all it asks of it: output files
// (replaced atomically when regular, written through for links, devices and
// FIFOs), standard output's first failure, child processes with a time limit,
// temporary files, interruptions, the memory the system can give, the
// environment's settings (read once by the driver), and numbers read as the C
// library's formatted input reads them. Nothing here knows of graphs or
// colonies.
#pragma once

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "sys/memory.h"

namespace colony {

// ---- output files: files.cpp --------------------------------------------
// Where a file written under NAME lands: `path`, after following every
// symbolic link; `direct` when it exists and is not a regular file (a device,
// a FIFO, a socket), which is written in place and never replaced; `error`
// when it cannot be written at all (a directory, a loop of links).
struct output_target {
    std::string path;
    bool direct = false;
    int error = 0;
};
output_target resolve_output(const std::string& name);

// A regular or missing NAME (or the regular file a symbolic link leads to)
// is written to a temporary file beside it from construction on; close() (or
// the destructor) renames it into place when every write reached it, so that
// the file is either the earlier one or the whole new one, and a link stays a
// link. A device or a FIFO is written directly. The first failure is reported
// on standard error as "NAME: cannot write: REASON", and the temporary file
// is removed.
class output_file {
  public:
    explicit output_file(const char* name);
    output_file(const output_file&) = delete;
    output_file& operator=(const output_file&) = delete;
    ~output_file() { close(); }

    [[gnu::format(printf, 2, 3)]] void print(const char* format, ...);
    void write(std::string_view text);

    // True when the whole file is in place.
    bool close();

  private:
    const char* name_;
    std::string final_;      // where the temporary file is renamed to
    std::string temporary_;  // empty when the file is written directly
    std::FILE* file_ = nullptr;
    int error_ = 0;
    bool closed_ = false;
};

// The whole text of the file `name`; none when it cannot be opened.
std::optional<std::string> whole_file_text(const char* name);

// Writes `text` as the file `name`, put in place only when whole, as the
// result file is; a failure is said on standard error, and false.
bool write_whole_file(const char* name, const std::string& text);

// ---- what the system says of files and streams: facts.cpp ----------------

enum class file_kind { regular, directory, link, other };
struct file_facts {
    file_kind kind = file_kind::other;
    std::uint64_t size = 0;  // of a regular file
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
};
// The file NAME, its links followed; nothing (errno set) when there is none.
std::optional<file_facts> facts_of(const std::string& name);
// NAME itself, a link as a link.
std::optional<file_facts> facts_of_name(const std::string& name);
// An open stream's file.
std::optional<file_facts> facts_of(std::FILE* open);
// Cuts the file NAME to `size` bytes; false with errno.
bool cut_file(const std::string& name, std::uint64_t size);
bool standard_error_is_terminal();
// chdir; false with errno.
bool change_directory(const std::string& directory);
// Opens /dev/null on every standard descriptor that is closed, so that no
// file the run opens takes its place. A closed standard output is noted as
// its write failure, reported at the end of the run. True when standard
// input was closed.
bool reserve_standard_streams();

// A file that grows past the file-size limit (ulimit -f) fails its write
// (EFBIG), said as any write fault is, instead of the signal ending the
// program (SIGXFSZ ignored).
void take_file_size_limit_as_write_fault();

// A study's job, started by its study side by side, ends with it: when
// `parent` is its parent's id, it is asked to stop (SIGTERM) when that
// parent ends, whatever ends it, and stopped at once when it has already
// ended. The id comes from the study, in the child's environment.
void end_with_study_parent();

// ---- streams held in memory: held.cpp --------------------------------------

// Standard error held back in memory while it lives (when `hold`): what is
// written to it is dropped, or said on the real standard error by
// release(true).
class held_stderr {
  public:
    explicit held_stderr(bool hold);
    held_stderr(const held_stderr&) = delete;
    held_stderr& operator=(const held_stderr&) = delete;
    ~held_stderr();
    // Gives standard error back; says what was held when `failed`.
    void release(bool failed);

  private:
    int held_ = -1;   // the memory file that stands in for standard error
    int saved_ = -1;  // standard error itself, while it is held
};

// A stream whose text stays in memory (open_memstream): file() is null when
// it could not be made; text() closes it and gives what was written.
class memory_stream {
  public:
    memory_stream();
    memory_stream(const memory_stream&) = delete;
    memory_stream& operator=(const memory_stream&) = delete;
    ~memory_stream();
    std::FILE* file() const { return file_; }
    std::string text();

  private:
    char* text_ = nullptr;
    std::size_t size_ = 0;
    std::FILE* file_ = nullptr;
};

// ---- lines appended by one writer at a time: appending.cpp ---------------

// A file that whole lines are appended to, each by one write(2) on a
// descriptor opened O_APPEND (created when missing), so that the lines of two
// processes never interleave; and the advisory lock (flock) one writer holds
// on a regular file for as long as it writes.
class appending_file {
  public:
    appending_file() = default;
    ~appending_file();
    appending_file(const appending_file&) = delete;
    appending_file& operator=(const appending_file&) = delete;

    // False, with errno, when the file cannot be opened for writing.
    bool open(const std::string& name);
    // The same, the file emptied first and written from its start (a trace).
    bool open_emptied(const std::string& name);
    bool is_open() const { return fd_ >= 0; }
    bool regular() const;

    // Takes the lock (a device or a pipe has none to take): at once, or
    // waiting for it to be free with `wait`.
    enum class lock_state { locked, held, failed };
    lock_state lock(bool wait);
    // The process that holds the lock, from /proc/locks; 0 when unknown.
    long holder() const;

    // False once a write failed; error() says why.
    bool write_line(const std::string& line);
    int error() const { return error_; }
    // Closes the file, giving the lock back; false when a write or the close failed.
    bool close();

  private:
    int fd_ = -1;
    int error_ = 0;
};

// True when NAME (its links followed) is a regular file.
bool is_regular_file(const std::string& name);

// ---- standard output: standard_output.cpp ---------------------------------

// Flushes `out`; for standard output, remembers why the first flush failed
// (a failed write's reason is gone by the end of the run).
void flush_output(std::FILE* out);

// Why standard output first failed, or 0.
int standard_output_error();
void note_standard_output_error(int error);

// ---- child processes: process.cpp -----------------------------------------

// True when `name` is an executable file in one of PATH's directories.
bool on_path(const char* name);

// How a child ended: the outcome, and for a failure its exit status or the
// signal that ended it.
enum class outcome { succeeded, failed, timed_out, not_started };
struct ending {
    outcome how;
    int status = 0;
    int signal = 0;
};

// Runs argv[0] (found on PATH) with `argv` in a process group of its own, so
// that it and its children can be stopped together, and waits at most
// `seconds` (0: no limit); Ctrl-C or a termination request meanwhile stops
// the child first and is then delivered. What the child prints goes to
// standard error with `output_to_stderr`, to the file `messages_to` when it
// is given.
ending run_child(const std::vector<const char*>& argv, bool output_to_stderr, int seconds,
                 const char* messages_to = nullptr);

// What the system calls a signal: "Segmentation fault" for SIGSEGV.
std::string signal_description(int signal);

// ---- processes side by side: children.cpp --------------------------------

// The running program's executable, as the system names it; empty when unknown.
std::string own_executable();

// A temporary file with no name: made in temporary_directory() and unlinked
// at once, so that nothing of it is left however the program ends. made()
// is false when it could not be.
class unnamed_file {
  public:
    unnamed_file();
    ~unnamed_file();
    unnamed_file(const unnamed_file&) = delete;
    unnamed_file& operator=(const unnamed_file&) = delete;

    bool made() const { return fd_ >= 0; }
    int descriptor() const { return fd_; }
    // What it holds, whoever wrote it.
    std::string text() const;

  private:
    int fd_ = -1;
};

// Children that run side by side, each with its standard output and its
// standard error in files of its own, waited for as they end. Those left
// when the group goes are asked to stop and waited for.
class child_group {
  public:
    struct ended {
        long id;
        int status;  // the exit status, or 128 + the signal that ended it
        int signal;  // the signal that ended it, 0 when it exited
    };
    child_group() = default;
    ~child_group();
    child_group(const child_group&) = delete;
    child_group& operator=(const child_group&) = delete;

    // Starts argv[0], a path, with `argv`, its standard output and error
    // the files given, and end_with_study_parent's word in its environment:
    // its id, or -1 when it could not be.
    long start(const std::vector<std::string>& argv, const unnamed_file& out,
               const unnamed_file& err);
    // Waits for a child to end; none when none runs. An interruption noted
    // meanwhile (see interruption) is passed on to every child, once.
    std::optional<ended> wait_any();
    // Asks every child to stop (SIGTERM).
    void stop_all();
    std::size_t running() const { return running_.size(); }
    // Whether stop_all asked them to stop.
    bool stopping() const { return stopping_; }

  private:
    std::vector<long> running_;
    bool stopping_ = false;
};

// ---- interruptions: signals.cpp ------------------------------------------

// While it lives, `signals` (those not ignored: a run in the background keeps
// ignoring Ctrl-C) are noted instead of acting, and noted() says which came
// first, 0 while none: one state for the process, as its signals are. On
// destruction the earlier handlers come back; with `redeliver`, a noted signal
// is then raised again, to act as it would have.
// Ctrl-C's signal (SIGINT), for those outside sys/ that catch it; and the
// requests to end (SIGTERM, SIGHUP) that a parent of children catches too.
extern const int ctrl_c_signal;
extern const int terminate_signal;
extern const int hangup_signal;

class interruption {
  public:
    interruption(std::initializer_list<int> signals, bool redeliver);
    ~interruption();
    interruption(const interruption&) = delete;
    interruption& operator=(const interruption&) = delete;

    static int noted();

  private:
    struct kept;  // a signal and the handler it had (signals.cpp): <signal.h> stays there
    bool redeliver_;
    std::vector<std::unique_ptr<kept>> kept_;
};

// ---- temporary files: temporary.cpp ---------------------------------------

// Where temporary files go: TMPDIR when it is set and not empty, else /tmp.
std::string temporary_directory();

// A temporary file "colony-XXXXXX" + suffix in temporary_directory(), made
// empty on construction and removed with its owner; made() is false when it
// could not be.
class temporary_file {
  public:
    explicit temporary_file(const char* suffix);
    ~temporary_file();
    temporary_file(const temporary_file&) = delete;
    temporary_file& operator=(const temporary_file&) = delete;

    bool made() const { return !path_.empty(); }
    const char* path() const { return path_.c_str(); }

  private:
    std::string path_;
};

// ---- the environment: environment.cpp -------------------------------------

// The renderer's time limit when none is set, in seconds.
inline constexpr int default_render_seconds = 60;

// The renderer's time limit in seconds: the whole number of seconds in the
// environment variable COLONY_RENDER_TIMEOUT (0: no limit), or
// default_render_seconds when it is not set or not such a number (said on
// `warn` when not null). The driver reads it once for the run.
int render_time_limit(std::FILE* warn = nullptr);

// True when there is a display to open a picture on: DISPLAY or
// WAYLAND_DISPLAY set and not empty. The driver reads it once for the run.
bool display_available();

// ---- memory: memory.cpp, in sys/memory.h (included above) ---------------

// ---- numbers as formatted input reads them (header only) ------------------
// The one white-space rule and the one integer scanner of the graph readers
// and the console dialogue.

// White space as formatted input skips it (the program keeps the C locale).
// EOF is not white space.
inline bool is_space(int c) {
    return c != EOF && std::isspace(static_cast<unsigned char>(c)) != 0;
}

inline bool is_digit(int c) {
    return c >= '0' && c <= '9';
}

enum class scan { good, missing, out_of_range };

// Reads a decimal int as "%d" does: white space, an optional sign, digits. A
// number beyond the int range is read to its end and reported out_of_range
// (where "%d" would be undefined). `in` gives characters with get() (EOF at
// the end) and takes back the one that ended the number with unget(c).
template <class Source>
scan scan_int(Source& in, int& out) {
    using limits = std::numeric_limits<int>;
    int c = in.get();
    while (is_space(c)) {
        c = in.get();
    }
    bool negative = false;
    if (c == '+' || c == '-') {
        negative = c == '-';
        c = in.get();
    }
    if (!is_digit(c)) {
        in.unget(c);
        return scan::missing;
    }
    // Magnitudes are gathered up to one beyond the most negative int.
    constexpr std::int64_t most = -static_cast<std::int64_t>(limits::min());
    std::int64_t magnitude = 0;
    bool too_big = false;
    for (; is_digit(c); c = in.get()) {
        if (!too_big) {
            magnitude = magnitude * 10 + (c - '0');
            too_big = magnitude > most;
        }
    }
    in.unget(c);
    const std::int64_t value = negative ? -magnitude : magnitude;
    if (too_big || value > limits::max() || value < limits::min()) {
        return scan::out_of_range;
    }
    out = static_cast<int>(value);
    return scan::good;
}

// Characters of a NUL-terminated text, for scan_int.
struct text_source {
    const char* at;
    int get() { return *at != '\0' ? static_cast<unsigned char>(*at++) : EOF; }
    void unget(int c) {
        if (c != EOF) {
            --at;
        }
    }
};

// A word that is wholly an int, as typed answers and option values must be:
// good only when scan_int reads all of it and it does not start with white
// space; out_of_range whenever its number lies beyond the int range.
inline scan scan_whole_int(const std::string& word, int& out) {
    text_source source{word.c_str()};
    int value = 0;
    const scan s = scan_int(source, value);
    if (s == scan::out_of_range) {
        return s;
    }
    if (s != scan::good || source.at != word.c_str() + word.size() || is_space(word[0])) {
        return scan::missing;
    }
    out = value;
    return scan::good;
}

// A word that is wholly a double in a form strtod takes, without white space
// before it. False otherwise, and `out` is left as it was.
inline bool scan_whole_double(const std::string& word, double& out) {
    char* end = nullptr;
    const double value = std::strtod(word.c_str(), &end);
    if (word.empty() || end != word.c_str() + word.size() || is_space(word[0])) {
        return false;
    }
    out = value;
    return true;
}

}  // namespace colony
