// The install through the build's own install script, into a scratch root:
// the files a user expects where Debian's tools look for them, the README's
// links whole in the installed tree, the completion answering in bash (in
// a real interactive one too), and
// an uninstall that leaves none of them.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "program_fixture.h"

namespace colony {
namespace {

class Install : public Program {
  protected:
    // The build's install script, its manifest written here instead of
    // into the build tree, run with DESTDIR the scratch root and the prefix /usr.
    // With `program_only`, the program's component alone, as the Debian
    // package takes it (no C++ library).
    void install(bool strip = false, bool program_only = false) {
        std::string script = read_file(COLONY_BUILD_DIR "/cmake_install.cmake");
        const std::string manifest =
            "file(WRITE \"" COLONY_BUILD_DIR "/${CMAKE_INSTALL_MANIFEST}\"";
        const std::size_t at = script.find(manifest);
        ASSERT_NE(at, std::string::npos);
        script.replace(at, manifest.size(), "file(WRITE \"" + work("manifest.txt") + "\"");
        write_file(work("install.cmake"), script);
        const program_run run = shell(
            "DESTDIR='" + work("root") + "' cmake -DCMAKE_INSTALL_PREFIX=/usr " +
            (strip ? "-DCMAKE_INSTALL_DO_STRIP=1 " : "") +
            (program_only ? "-DCMAKE_INSTALL_COMPONENT=Unspecified " : "") + "-P install.cmake");
        ASSERT_EQ(run.status, 0) << run.out << run.err;
    }

    // The uninstall of the scratch root's install, for an install of `prefix`.
    program_run uninstall(const std::string& prefix) {
        return shell("DESTDIR='" + work("root") + "' cmake -DMANIFEST=manifest.txt -DPREFIX=" +
                     prefix + " -P '" COLONY_SOURCE_DIR "/cmake/uninstall.cmake'");
    }

    // The files a package of the install holds, as the install tree gives
    // them; with `library`, the C++ library's too.
    static std::vector<std::string> tree(bool library = false) {
        const std::string doc = "/usr/share/doc/colony/";
        std::vector<std::string> files = {
            "/usr/bin/colony",
            "/usr/share/bash-completion/completions/colony",
            doc + "README.md",
            doc + "docs/design.md",
            doc + "docs/manual.md",
            doc + "docs/pheromone.png",
            doc + "docs/report.png",
            doc + "docs/study.png",
            doc + "examples/cpp/CMakeLists.txt",
            doc + "examples/cpp/shortest.cpp",
            doc + "examples/graphe.csv",
            doc + "examples/miserables.edgelist",
            doc + "examples/miserables.graphml",
            doc + "examples/miserables.gv",
            doc + "examples/miserables.py",
            doc + "examples/roads.changes",
            doc + "examples/roads.gr",
            doc + "examples/study.json",
            doc + "scripts/graph.sh",
            doc + "scripts/heldout_graphs.sh",
            doc + "scripts/heldout_tables.py",
            doc + "scripts/study_graphs.sh",
            doc + "studies/changes.json",
            doc + "studies/heldout-changes.json",
            doc + "studies/heldout-large.json",
            doc + "studies/heldout.json",
            doc + "studies/learning-large.json",
            doc + "studies/learning.json",
            doc + "studies/methods.json",
            doc + "tuning/scenario.txt",
            doc + "tuning/target-runner",
            doc + "tuning/tune_mmas.sh",
            "/usr/share/zsh/vendor-completions/_colony",
        };
#ifdef COLONY_PYTHON_MODULE
        files.emplace_back("/usr/lib/python3/dist-packages/colony/" COLONY_PYTHON_MODULE);
        files.emplace_back("/usr/lib/python3/dist-packages/colony/__init__.py");
#endif
        if (library) {
            for (const char* header : {"answers/answers.h", "colony/choice.h", "colony/colony.h",
                                       "colony/parameters.h", "colony/run.h", "colony/state.h",
                                       "formats/formats.h", "network/network.h", "paths/paths.h"}) {
                files.push_back(std::string("/usr/include/colony/") + header);
            }
            for (const char* layer : {"answers", "colony", "formats", "network", "paths", "sys"}) {
                files.push_back(std::string("/usr/lib/libcolony_") + layer + ".a");
            }
            for (const char* cmake : {"colonyConfig.cmake", "colonyConfigVersion.cmake",
                                      "colonyTargets.cmake", COLONY_TARGETS_FILE}) {
                files.push_back(std::string("/usr/lib/cmake/colony/") + cmake);
            }
        }
        std::sort(files.begin(), files.end());
        return files;
    }

    // The files under the scratch root, sorted, as paths from it.
    std::vector<std::string> installed() const {
        std::vector<std::string> files;
        const std::filesystem::path root = work("root");
        if (!std::filesystem::exists(root)) {
            return files;
        }
        for (const auto& e : std::filesystem::recursive_directory_iterator(root)) {
            if (e.is_regular_file()) {
                files.push_back("/" + std::filesystem::relative(e.path(), root).string());
            }
        }
        std::sort(files.begin(), files.end());
        return files;
    }
};

TEST_F(Install, TheTreeHoldsWhatTheReadmeNamesAndTheUninstallTakesItAway) {
    install();
    const std::string doc = "/usr/share/doc/colony/";
    std::vector<std::string> expected = tree(true);
    expected.push_back(doc + "LICENSE");
    expected.emplace_back("/usr/share/man/man1/colony.1");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(installed(), expected);
    // Every file the installed README links is in the installed tree.
    const std::string readme = read_file(work("root") + doc + "README.md");
    const std::regex link(R"(\]\(((docs|examples)/[^)#]+)\))");
    int links = 0;
    for (auto it = std::sregex_iterator(readme.begin(), readme.end(), link);
         it != std::sregex_iterator(); ++it, ++links) {
        EXPECT_TRUE(file_exists(work("root") + doc + (*it)[1].str())) << (*it)[1];
    }
    EXPECT_GE(links, 3);
    // The installed program runs, and bash completes its options and their words.
    EXPECT_EQ(shell("root/usr/bin/colony --version | head -1").out.rfind("colony ", 0), 0u);
    const std::string complete = "source root/usr/share/bash-completion/completions/colony; ";
    const auto words = [&](const std::string& line, int cword) {
        return shell("bash -c '" + complete + "COMP_WORDS=(" + line +
                     "); COMP_CWORD=" + std::to_string(cword) + "; _colony; echo ${COMPREPLY[*]}'")
            .out;
    };
    EXPECT_EQ(words("colony --meth", 1), "--method=\n");
    EXPECT_EQ(words("colony --method m", 2), "mmas\n");
    EXPECT_EQ(words("colony --heuristic = g", 3), "goal\n");
    EXPECT_EQ(words("colony --input-format = g", 3), "graphml gml gexf\n");
    EXPECT_EQ(words("colony --study inst", 2), "install.cmake\n");  // a file where one is asked
    // In a real interactive bash, as a user's Tab completes: keys typed
    // through a terminal (script's), and Ctrl-T writes the line readline
    // then holds. "--chan" becomes "--changes=" (not "--changes\\="), and a
    // file's name with a blank is one name, quoted.
    std::filesystem::create_directories(work("my dir"));
    write_file(work("km.changes"), "");
    write_file(work("inputrc"), "");
    write_file(work("rc"),
               "unset HISTFILE\nPS1='$ '\n"
               "source root/usr/share/bash-completion/completions/colony\n"
               "bind -x '\"\\C-t\": printf \"[%s]\\n\" \"$READLINE_LINE\" >> line.txt; "
               "READLINE_LINE=\"\"; READLINE_POINT=0'\n");
    const program_run typed = shell(
        "printf 'colony --chan\\t\\024colony --changes=km\\t\\024colony --study my\\t\\024"
        "colony --method m\\t\\024exit\\n' | INPUTRC=inputrc TERM=xterm script -qfec "
        "'bash --rcfile rc --noprofile -i' typescript");
    ASSERT_EQ(typed.status, 0) << typed.err;
    EXPECT_EQ(read_file(work("line.txt")),
              "[colony --changes=]\n[colony --changes=km.changes ]\n[colony --study my\\ dir/]\n"
              "[colony --method mmas ]\n");
#ifdef COLONY_PYTHON_MODULE
    // Debian's python3 imports the installed module, whose answer is NetworkX's.
    const program_run python = shell(
        "env -u PYTHONDONTWRITEBYTECODE "
        "PYTHONPATH=root/usr/lib/python3/dist-packages " COLONY_PYTHON_EXE
        " -c \"import colony, networkx as nx; g = nx.les_miserables_graph(); "
        "a = colony.run(g, 'Myriel', 'Napoleon', method='mmas', exact=True)['exact']; "
        "print(a['nodes'] == nx.dijkstra_path(g, 'Myriel', 'Napoleon'), a['cost'], "
        "colony.__file__.endswith('/root/usr/lib/python3/dist-packages/colony/__init__.py'))\"");
    EXPECT_EQ(python.out, "True 1.0 True\n") << python.err;
    // The bytecode python3 wrote there as root goes with the uninstall.
    EXPECT_TRUE(std::filesystem::exists(work("root") +
                                        "/usr/lib/python3/dist-packages/colony/__pycache__"));
#endif
    // The uninstall removes every file it installed, by the manifest.
    ASSERT_EQ(uninstall("/usr").status, 0);
    EXPECT_EQ(installed(), std::vector<std::string>{});
    EXPECT_FALSE(std::filesystem::exists(work("root") + "/usr/share/doc/colony"));
    EXPECT_FALSE(std::filesystem::exists(work("root") + "/usr/lib/python3/dist-packages/colony"));
    EXPECT_TRUE(std::filesystem::exists(work("root") + "/usr/share/man/man1"));  // not ours alone
}

// The uninstall takes only what its install made: a manifest of another
// prefix (make deb's staging install of /usr, where a package's files lie)
// is refused whole, and a folder the user made among the program's is kept.
TEST_F(Install, TheUninstallRemovesOnlyWhatItsInstallMade) {
    install();
    const std::vector<std::string> all = installed();
    const program_run elsewhere = uninstall("/usr/local");
    EXPECT_NE(elsewhere.status, 0);
    // CMake folds its messages: read as one line.
    const std::string said = std::regex_replace(elsewhere.err, std::regex("\\s+"), " ");
    EXPECT_TRUE(std::regex_search(said, std::regex("manifest.txt lists /usr/\\S+, outside the "
                                                   "prefix /usr/local the install used: .* "
                                                   "nothing is removed")))
        << elsewhere.err;
    EXPECT_EQ(installed(), all);
    const std::string mine = work("root") + "/usr/share/doc/colony/mydir";
    std::filesystem::create_directories(mine);
    write_file(work("prefix.txt"), "/usr/\n");  // as make install records it, a slash or not
    ASSERT_EQ(shell("DESTDIR='" + work("root") +
                    "' cmake -DMANIFEST=manifest.txt -DPREFIX_FILE=prefix.txt -P '" +
                    COLONY_SOURCE_DIR "/cmake/uninstall.cmake'")
                  .status,
              0);
    EXPECT_EQ(installed(), std::vector<std::string>{});
    EXPECT_TRUE(std::filesystem::is_directory(mine));
    EXPECT_FALSE(std::filesystem::exists(work("root") + "/usr/share/doc/colony/examples"));
    EXPECT_FALSE(std::filesystem::exists(work("root") + "/usr/lib/python3/dist-packages/colony"));
}

// The installed C++ library: examples/cpp builds against it with
// find_package(colony) and colony::colony, and its MAX-MIN run gives the
// path the program gives with the same settings.
TEST_F(Install, TheCppExampleBuildsAgainstTheInstalledLibrary) {
#ifdef COLONY_SANITIZE
    GTEST_SKIP() << "a library built with the sanitizers links only with them";
#else
    install();
    const program_run built =
        shell("cmake -S '" COLONY_EXAMPLES
              "/cpp' -B example -DCMAKE_PREFIX_PATH=\"$PWD/root/usr\" "
              "> example.log 2>&1 && cmake --build example >> example.log 2>&1 || cat example.log");
    ASSERT_EQ(built.status, 0) << built.out;
    write_file(work("graphe.csv"), read_file(COLONY_EXAMPLES "/graphe.csv"));
    const program_run ran = shell("example/shortest graphe.csv 0 7");
    EXPECT_EQ(ran.status, 0) << ran.err;
    const program_run same =
        shell("colony --method mmas -n 10000 -r 0.02 -s 1 --no-draw --no-matrices graphe.csv");
    EXPECT_EQ(same.out,
              "number of ants lost : 0\nshortest path is [0] [2] [1] [4] [7] \nwith a "
              "cost of 11\n\n");
    EXPECT_EQ(ran.out, "0 2 1 4 7 \nlength 11\n");
#endif
}

// The Debian package of the install: the tree with Debian's own files (the
// copyright, the changelog, the man page compressed), its dependencies from
// dpkg-shlibdeps with Graphviz, and no error or warning from lintian.
TEST_F(Install, TheDebianPackageHoldsTheTreeAndLintianFindsNoFault) {
    install(true, true);
    const program_run made = shell("'" COLONY_SOURCE_DIR "/scripts/make_deb.sh' root . 1.2.0");
    ASSERT_EQ(made.status, 0) << made.err;
    const std::string deb = made.out.substr(0, made.out.find('\n'));
    const program_run list =
        shell("dpkg-deb -c '" + deb + "' | awk '$1 !~ /^d/ { print substr($6, 2) }' | sort");
    ASSERT_EQ(list.status, 0) << list.err;
    std::vector<std::string> expected = tree();
    for (const char* debian :
         {"/usr/share/doc/colony/changelog.gz", "/usr/share/doc/colony/copyright",
          "/usr/share/man/man1/colony.1.gz"}) {
        expected.emplace_back(debian);
    }
    std::sort(expected.begin(), expected.end());
    std::string wanted;
    for (const std::string& f : expected) {
        wanted += f + "\n";
    }
    EXPECT_EQ(list.out, wanted);
    const program_run control = shell("dpkg-deb -f '" + deb + "' Depends Suggests");
    EXPECT_NE(control.out.find("libcgraph6"), std::string::npos) << control.out;
    EXPECT_NE(control.out.find(", graphviz\n"), std::string::npos) << control.out;
    EXPECT_NE(control.out.find("Suggests: xdg-utils, chromium, r-cran-irace, parallel"),
              std::string::npos)
        << control.out;
#ifdef COLONY_PYTHON_MODULE
    EXPECT_NE(control.out.find(", python3 (>= 3."), std::string::npos) << control.out;
    // The module's bytecode is compiled on install and cleaned away on removal.
    const program_run scripts = shell("dpkg-deb -I '" + deb + "' postinst prerm");
    EXPECT_NE(scripts.out.find("py3compile -p colony"), std::string::npos) << scripts.out;
    EXPECT_NE(scripts.out.find("py3clean -p colony"), std::string::npos) << scripts.out;
#endif
    const program_run checked = shell("lintian --fail-on error,warning '" + deb + "'");
    EXPECT_EQ(checked.status, 0) << checked.out << checked.err;
    EXPECT_EQ(checked.out, "") << checked.out;
}

}  // namespace
}  // namespace colony
