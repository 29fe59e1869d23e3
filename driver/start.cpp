// The program's start, before any run: memory, the standard streams, the
// command line, the environment read once, -C, the outputs checked; and
// the exit status once standard output is flushed.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "driver/driver.h"
#include "internal/outputs.h"
#include "sys/sys.h"

namespace colony {

int checked_output(int status) {
    flush_output(stdout);
    if (std::ferror(stdout) || standard_output_error() != 0) {
        const int error = standard_output_error();
        std::fprintf(stderr, "colony: standard output: cannot write: %s\n",
                     std::strerror(error != 0 ? error : EIO));
        return status == 0 ? 1 : status;
    }
    return status;
}

std::optional<int> start_program(int argc, const char* const* argv, run_options& options,
                                 bool& input_closed) {
    reuse_freed_memory();
    take_file_size_limit_as_write_fault();
    input_closed = reserve_standard_streams();
    const parsed_command_line parsed = parse_command_line(argc, argv, options, stdout, stderr);
    if (!parsed.run) {
        return parsed.status == 0 ? checked_output(0) : parsed.status;  // --help, --version
    }
    if (!options.completion_shell.empty()) {
        std::fputs(completion_script(options.completion_shell).c_str(), stdout);
        return checked_output(0);
    }
    if (options.irace_method) {
        std::fputs(irace_parameters(*options.irace_method).c_str(), stdout);
        return checked_output(0);
    }
    // The environment is read once, and said about only where a renderer runs.
    const bool renders =
        (!options.trials && (options.draw || options.pheromone_picture)) || options.html_file;
    options.render_seconds = render_time_limit(renders ? stderr : nullptr);
    options.display = display_available();
    if (!options.directory.empty() && !change_directory(options.directory)) {
        std::fprintf(stderr,
                     "colony: --directory: cannot change to '%s': %s\nTry 'colony --help'.\n",
                     options.directory.c_str(), std::strerror(errno));
        return 2;
    }
    if (const std::optional<std::string> clash = output_clash(options)) {
        std::fprintf(stderr, "colony: %s\nTry 'colony --help'.\n", clash->c_str());
        return 2;
    }
    return std::nullopt;
}

void say_out_of_memory() {
    // Wherever memory ran out beyond the places that say what for.
    flush_output(stdout);
    std::fputs("colony: not enough memory\n", stderr);
}

}  // namespace colony
