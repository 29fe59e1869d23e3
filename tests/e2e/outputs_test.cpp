// Where the outputs land when their names are not plain files: a symbolic
// link is followed and stays a link, a FIFO or a device is written in place
// and stays what it was, a failed write is said; and names that would make
// the run destroy its own input are refused before anything is written.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <string>
#include <thread>

#include "program_fixture.h"

namespace colony {
namespace {

using Outputs = Program;

bool is_link(const std::string& path) {
    struct stat st {};
    return lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

mode_t kind_of(const std::string& path) {
    struct stat st {};
    return lstat(path.c_str(), &st) == 0 ? st.st_mode & S_IFMT : 0;
}

// A device node like /dev/null (1, 3) or /dev/full (1, 7) in the scratch
// directory; false when it cannot be made or used there (not root, nodev).
bool make_device(const std::string& path, unsigned minor) {
    if (mknod(path.c_str(), S_IFCHR | 0666, makedev(1, minor)) != 0) {
        return false;
    }
    const int fd = open(path.c_str(), O_WRONLY);
    if (fd < 0) {
        return false;
    }
    close(fd);
    return true;
}

TEST_F(Outputs, ALinkIsFollowedAndStaysALink) {
    graph_file(chain_graph);
    std::system(("mkdir '" + work("kept") + "'").c_str());
    write_file(work("kept/result.txt"), "earlier\n");
    // A link to an existing file, a relative link to a file not made yet,
    // and a link to a link.
    ASSERT_EQ(symlink("kept/result.txt", work("le_plus_court_chemin.txt").c_str()), 0);
    ASSERT_EQ(symlink("kept/drawing.dot", work("test2.dot").c_str()), 0);
    ASSERT_EQ(symlink("page-link", work("page.html").c_str()), 0);
    ASSERT_EQ(symlink(work("kept/page.html").c_str(), work("page-link").c_str()), 0);
    const program_run r = with("-n 5 -r 0.5 -s 1 --no-matrices --no-view --html page.html");
    EXPECT_EQ(r.status, 0) << r.err;
    for (const char* link : {"le_plus_court_chemin.txt", "test2.dot", "page.html", "page-link"}) {
        EXPECT_TRUE(is_link(work(link))) << link;
    }
    EXPECT_EQ(read_file(work("kept/result.txt")),
              "the shortest path is [0][1][2] with a cost of 5\n");
    EXPECT_EQ(read_file(work("kept/drawing.dot")).rfind("digraph Test {\n0->1", 0), 0u);
    EXPECT_NE(read_file(work("kept/page.html")).find("</html>"), std::string::npos);
    EXPECT_TRUE(is_png(work("test2.dot.png")));
    // Nothing was left beside the targets.
    EXPECT_EQ(std::system(("test $(ls -A '" + work("kept") + "' | wc -l) -eq 3").c_str()), 0);
}

// A relative link's target is relative to the link's own folder, not to
// the working directory: a page asked for as sub/link.html, a link to
// page.html not made yet, is written as sub/page.html.
TEST_F(Outputs, ARelativeLinkLeadsFromItsOwnFolder) {
    graph_file(chain_graph);
    std::system(("mkdir '" + work("sub") + "'").c_str());
    ASSERT_EQ(symlink("page.html", work("sub/link.html").c_str()), 0);
    const program_run r = with("-n 5 -r 0.5 -s 1 --no-matrices --no-draw --html sub/link.html");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(is_link(work("sub/link.html")));
    EXPECT_NE(read_file(work("sub/page.html")).find("</html>"), std::string::npos);
    EXPECT_FALSE(file_exists(work("page.html")));
}

TEST_F(Outputs, AFifoIsWrittenInPlace) {
    graph_file(chain_graph);
    ASSERT_EQ(mkfifo(work("page.fifo").c_str(), 0600), 0);
    std::string got;
    std::thread reader([&] { got = read_file(work("page.fifo")); });
    const program_run r = with("-n 5 -r 0.5 -s 1 --no-matrices --no-draw --html page.fifo");
    reader.join();
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(kind_of(work("page.fifo")), S_IFIFO);
    EXPECT_EQ(got.rfind("<!DOCTYPE html>", 0), 0u);
    EXPECT_NE(got.find("</html>"), std::string::npos);
}

TEST_F(Outputs, ADeviceIsWrittenInPlaceAndItsErrorsAreSaid) {
    if (geteuid() != 0 || !make_device(work("null"), 3) || !make_device(work("full"), 7)) {
        GTEST_SKIP() << "device nodes cannot be made or opened here";
    }
    graph_file(chain_graph);
    // The result file and the picture on a null device, the drawing through a link to it.
    ASSERT_EQ(symlink("null", work("le_plus_court_chemin.txt").c_str()), 0);
    ASSERT_EQ(symlink("null", work("test2.dot.png").c_str()), 0);
    program_run r = with("-n 5 -r 0.5 -s 1 --no-matrices --trace null2 --html full");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "full: cannot write: No space left on device\n");
    EXPECT_EQ(kind_of(work("null")), S_IFCHR);
    EXPECT_EQ(kind_of(work("full")), S_IFCHR);
    EXPECT_TRUE(is_link(work("le_plus_court_chemin.txt")));
    EXPECT_TRUE(is_link(work("test2.dot.png")));
    EXPECT_EQ(read_file(viewer_log()), "");  // a device is not a picture to show
    // The trace on a full device says so too.
    r = with("-n 5 -r 0.5 -s 1 --no-matrices --no-draw --trace full");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "full: cannot write: No space left on device\n");
    EXPECT_EQ(kind_of(work("full")), S_IFCHR);
}

TEST_F(Outputs, ADirectoryOrALoopOfLinksIsSaid) {
    graph_file(chain_graph);
    std::system(("mkdir '" + work("page.html") + "'").c_str());
    ASSERT_EQ(symlink("loop-b", work("loop-a").c_str()), 0);
    ASSERT_EQ(symlink("loop-a", work("loop-b").c_str()), 0);
    program_run r = with("-n 5 -r 0.5 -s 1 --no-matrices --no-draw --html page.html");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "page.html: cannot write: Is a directory\n");
    r = with("-n 5 -r 0.5 -s 1 --no-matrices --no-draw --html loop-a");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "loop-a: cannot write: Too many levels of symbolic links\n");
}

// The graph is never an output, and no two outputs share a file: a usage
// error before anything is read or written.
TEST_F(Outputs, NamesThatClashAreRefusedFirst) {
    graph_file(chain_graph);
    write_file(work("mine.csv"), chain_graph);
    ASSERT_EQ(symlink("mine.csv", work("alias.csv").c_str()), 0);
    const struct {
        const char* args;
        const char* said;
    } cases[] = {
        {"-n 10 -r 0.5 --trace mine.csv",
         "--trace 'mine.csv' is an existing file named as a graph (.csv); it is not overwritten"},
        {"--trace graphe.jsonl graphe.jsonl",
         "the graph file 'graphe.jsonl' would be overwritten by --trace 'graphe.jsonl'"},
        {"--html alias.csv mine.csv",
         "the graph file 'mine.csv' would be overwritten by --html 'alias.csv'"},
        {"--html missing.csv missing.csv",
         "the graph file 'missing.csv' would be overwritten by --html 'missing.csv'"},
        {"--html ./sub/../graphe.csv",
         "the graph file 'graphe.csv' would be overwritten by --html './sub/../graphe.csv'"},
        {"test2.dot",
         "the graph file 'test2.dot' would be overwritten by 'test2.dot', one of the "
         "files the run writes itself"},
        {"--trace x --html ./x", "--trace 'x' and --html './x' are the same file"},
        {"--html test2.dot", "--html 'test2.dot' is one of the files the run writes itself"},
        {"--trace le_plus_court_chemin.txt",
         "--trace 'le_plus_court_chemin.txt' is one of the files the run writes itself"},
        {"--pheromone-picture --format svg --html pheromone.dot.svg",
         "--html 'pheromone.dot.svg' is one of the files the run writes itself"},
    };
    write_file(work("test2.dot"), "digraph { a -> b }");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        const program_run r = with(c.args);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, "colony: " + std::string(c.said) + "\nTry 'colony --help'.\n");
        EXPECT_EQ(read_file(work("mine.csv")), chain_graph);
        EXPECT_EQ(read_file(work("test2.dot")), "digraph { a -> b }");
        EXPECT_FALSE(file_exists(work("le_plus_court_chemin.txt")));
    }
    // What the run does not write is no clash: trials write none of its own files.
    const program_run r = with("--trials 2 -n 5 -r 0.5 --trace le_plus_court_chemin.txt");
    EXPECT_EQ(r.status, 0) << r.err;
}

}  // namespace
}  // namespace colony
