# The two commands of the README:
#   make run   - install what is missing, build, generate the data, play
#   make test  - the same set-up, then every test
BUILD ?= build
JOBS ?= 2
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=Release

.PHONY: all deps configure build game run test test-sanitize install package clean bench fuzz soak web test-web

all: build

deps:
	@sh scripts/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j$(JOBS)

# Only what playing needs: the game, the tools that make the data, the data
# (and the compressed man pages that installing takes).
game: configure
	@cmake --build $(BUILD) -j$(JOBS) --target klatsboy kbtool data dist_files

run: game
	cd $(BUILD) && ./klatsboy

# make install [PREFIX=/usr/local] [DESTDIR=...]; make package: a .deb for
# /usr, dated by the last commit (dist/package_time.cmake), so that two
# builds give the same bytes.
PREFIX ?= /usr/local
install: game
	DESTDIR=$(DESTDIR) cmake --install $(BUILD) --prefix $(PREFIX)

package: game
	cd $(BUILD) && cpack

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j$(JOBS)
	@$(MAKE) --no-print-directory test-sanitize

# The whole suite once more under AddressSanitizer and UBSan; any report
# fails the run.
SAN_BUILD ?= build-sanitize
test-sanitize: deps
	@cmake -S . -B $(SAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKB_SANITIZE=ON >/dev/null
	@cmake --build $(SAN_BUILD) -j$(JOBS)
	ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
	LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp:print_suppressions=0 \
	UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	ctest --test-dir $(SAN_BUILD) --output-on-failure -j$(JOBS)

# The long network run (docs/network.md): a host, a player and a spectator
# behind a lossy relay, one-minute matches in a row for SOAK_MINUTES.
SOAK_MINUTES ?= 30
soak: build
	KB_SOAK_MINUTES=$(SOAK_MINUTES) $(BUILD)/test_net --gtest_also_run_disabled_tests \
	  --gtest_filter='NetworkSoak.*'

# Benchmarks (docs/performance.md): medians of 5 repetitions, run in random
# order so that a busy machine's drift does not favour one side of a pair;
# then the real game's CPU per frame in a window under Xvfb, for each way
# of showing a frame.
bench: deps
	@cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DKB_BENCH=ON -DKB_TESTS=OFF >/dev/null
	@cmake --build build-bench -j$(JOBS)
	cd build-bench && ./kb_bench --benchmark_report_aggregates_only=true --benchmark_repetitions=5 \
	  --benchmark_enable_random_interleaving=true
	sh bench/windowed_present.sh build-bench

fuzz: deps
	@CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DKB_FUZZ=ON -DKB_TESTS=OFF -DKB_SANITIZE=ON >/dev/null
	@cmake --build build-fuzz -j$(JOBS)

# The game as a web page (README): the libraries built once into
# ~/.cache/klatsboy-web (about 18 minutes on 2 cores), the data made by
# this desktop build's kbgen and kbtool, then the page under emcmake into
# build-web/klatsboy.html.  Optimised links load Debian's node modules;
# emscripten runs on Debian's python whatever python comes first on PATH.
WEB_BUILD ?= build-web
web test-web: export NODE_PATH = /usr/share/nodejs
web test-web: export EMSDK_PYTHON = /usr/bin/python3
web: configure
	@sh scripts/install-deps.sh web
	@cmake --build $(BUILD) -j$(JOBS) --target kbgen kbtool
	@JOBS=$(JOBS) sh scripts/build-web-libs.sh
	@emcmake cmake -S . -B $(WEB_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release \
	  -DKB_NATIVE_BUILD=$(CURDIR)/$(BUILD) >/dev/null
	@cmake --build $(WEB_BUILD) -j$(JOBS)

# The page in headless Chromium (web/test/run.sh).  Not part of `make test`:
# the libraries alone take ~18 minutes from scratch, which a fresh CI
# machine cannot add to the suite's ~25 within its 90.
test-web: web
	@sh scripts/install-deps.sh web browser
	sh web/test/run.sh $(WEB_BUILD) $(BUILD)

clean:
	rm -rf $(BUILD)
