# Front door: `make run` and `make test` do everything, installing what is missing.
BUILD  ?= build
JOBS   ?= $(shell nproc 2>/dev/null || echo 2)
PREFIX ?= /usr/local
FUZZ_SECONDS ?= 60
CMAKE_FLAGS ?=

.PHONY: all run test bench fuzz install uninstall deb format clean

all: $(BUILD)/release/colony

$(BUILD)/release/colony: FORCE
	@scripts/deps.sh build page
	cmake -S . -B $(BUILD)/release -DCMAKE_BUILD_TYPE=Release -DCOLONY_TESTS=OFF \
	    -DCMAKE_INSTALL_PREFIX=$(PREFIX) $(CMAKE_FLAGS)
	cmake --build $(BUILD)/release -j $(JOBS)

# Runs the program on the example graph in a scratch directory, so that the
# files it writes land under the build tree.
run: $(BUILD)/release/colony
	@scripts/deps.sh run
	mkdir -p $(BUILD)/run
	cp examples/graphe.csv $(BUILD)/run/graphe.csv
	cd $(BUILD)/run && ../release/colony

# The suite may write only in its scratch directories: the source tree is the
# same before and after it, or the run fails.
# The benchmarks are built with the tests, so that they keep compiling.
test:
	@scripts/deps.sh build page test bench
	cmake -S . -B $(BUILD)/test -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCOLONY_WERROR=ON -DCOLONY_BENCH=ON $(CMAKE_FLAGS)
	cmake --build $(BUILD)/test -j $(JOBS)
	cmake -S . -B $(BUILD)/sanitize -DCMAKE_BUILD_TYPE=Debug -DCOLONY_SANITIZE=ON -DCOLONY_WERROR=ON $(CMAKE_FLAGS)
	cmake --build $(BUILD)/sanitize -j $(JOBS)
	scripts/source_tree_state.sh $(BUILD) > $(BUILD)/tree-before
	cd $(BUILD)/test && ctest --output-on-failure -j $(JOBS)
	cd $(BUILD)/sanitize && ctest --output-on-failure -j $(JOBS)
	scripts/source_tree_state.sh $(BUILD) > $(BUILD)/tree-after
	@diff -u $(BUILD)/tree-before $(BUILD)/tree-after >&2 || \
	    { echo "make test: a test wrote into the source tree (above)" >&2; exit 1; }

bench:
	@scripts/deps.sh build page bench
	cmake -S . -B $(BUILD)/bench -DCMAKE_BUILD_TYPE=Release -DCOLONY_TESTS=OFF -DCOLONY_BENCH=ON $(CMAKE_FLAGS)
	cmake --build $(BUILD)/bench -j $(JOBS)
	$(BUILD)/bench/bench/colony_bench
	scripts/whole_run_bench.sh $(BUILD)/bench/colony 5 $(BUILD)/bench/bench/literal_run
	scripts/scale_bench.sh $(BUILD)/bench/colony $(BUILD)/bench/bench/boost_floor

fuzz:
	@scripts/deps.sh build fuzz
	cmake -S . -B $(BUILD)/fuzz -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	    -DCOLONY_TESTS=OFF -DCOLONY_FUZZ=ON $(CMAKE_FLAGS)
	cmake --build $(BUILD)/fuzz -j $(JOBS)
	scripts/fuzz.sh $(BUILD)/fuzz/fuzz $(FUZZ_SECONDS)

# Its manifest and prefix are kept apart from the build's install_manifest.txt,
# which make deb's staging install overwrites.
install: $(BUILD)/release/colony
	cmake --install $(BUILD)/release --prefix $(PREFIX)
	cp $(BUILD)/release/install_manifest.txt $(BUILD)/release/installed_manifest.txt
	realpath -ms $(PREFIX) > $(BUILD)/release/installed_prefix.txt

# The Debian package, build/colony_VERSION_ARCH.deb, of the release build.
deb: $(BUILD)/release/colony
	@scripts/deps.sh deb
	rm -rf $(BUILD)/deb
	DESTDIR=$(abspath $(BUILD))/deb/root cmake --install $(BUILD)/release --prefix /usr --strip \
	    --component Unspecified
	scripts/make_deb.sh $(BUILD)/deb/root $(BUILD) \
	    $$($(BUILD)/release/colony --version | sed -n '1s/^colony //p')

# Removes what the last `make install` wrote, by its manifest, under its prefix.
uninstall:
	cmake -DMANIFEST=$(BUILD)/release/installed_manifest.txt \
	    -DPREFIX_FILE=$(BUILD)/release/installed_prefix.txt -P cmake/uninstall.cmake

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf $(BUILD)

FORCE:
