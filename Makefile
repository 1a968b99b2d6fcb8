# Two entry points for a newcomer: `make run` and `make test`.
BUILD      ?= build
SAN_BUILD  ?= build-sanitize
FUZZ_BUILD ?= build-fuzz
FUZZ_TIME  ?= 60
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)
RUNDIR     ?= run
PREFIX     ?= /usr/local
DESTDIR    ?=
# Extra CMake settings, e.g. CMAKE_ARGS=-DZELK_ARCH=x86-64 for a portable binary.
CMAKE_ARGS ?=

.PHONY: all build engine install run test test-deps test-sanitize test-full bench fuzz clean format

all: build

build:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release $(CMAKE_ARGS)
	cmake --build $(BUILD) -j $(JOBS)

# The engine alone, without the tests and benchmarks.
engine:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release $(CMAKE_ARGS)
	cmake --build $(BUILD) -j $(JOBS) --target zelk

# Plays at the console in a working folder of its own (zelk.ini, zelk.log and
# the engine's files live there); a first start gets the commented defaults.
run: engine
	mkdir -p $(RUNDIR)
	[ -f $(RUNDIR)/zelk.ini ] || cp zelk.ini $(RUNDIR)/zelk.ini
	cd $(RUNDIR) && ../$(BUILD)/zelk

# PREFIX/bin/zelk, PREFIX/share/man/man6/zelk.6, PREFIX/share/zelk/zelk.ini and
# PREFIX/share/doc/zelk/README.md, below DESTDIR when it is set.
install: engine
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

test-deps:
	bash tools/ensure-test-deps.sh

test: test-deps build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS) -LE slow

# The whole reference data, including the deep perft counts.
test-full: test-deps build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

test-sanitize: test-deps
	cmake -S . -B $(SAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DZELK_SANITIZE=ON $(CMAKE_ARGS)
	cmake --build $(SAN_BUILD) -j $(JOBS)
	cd $(SAN_BUILD) && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
		ctest --output-on-failure -j $(JOBS) -LE slow

# libFuzzer targets (clang, AddressSanitizer, UndefinedBehaviorSanitizer) in
# their own build folder; fuzz/run.sh runs each for FUZZ_TIME seconds.
fuzz:
	cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ -DZELK_FUZZ=ON $(CMAKE_ARGS)
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzzers
	FUZZ_BUILD=$(FUZZ_BUILD) bash fuzz/run.sh $(FUZZ_TIME)

bench: build
	bash bench/run.sh $(BUILD)

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf $(BUILD) $(SAN_BUILD) $(FUZZ_BUILD)
