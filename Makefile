# Thin front over CMake. `make play` runs the game, `make check` builds and runs every test.
BUILD      ?= build
ASAN_BUILD ?= build-asan
JOBS       ?= $(shell nproc)
WERROR     ?= OFF
# The monkey's round: frames of random input on each seed, under the sanitizers.
MONKEY_FRAMES ?= 50000
MONKEY_SEEDS  ?= 1 2 3 4
SANITIZER_ENV = ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

.PHONY: deps configure build check build-asan check-asan monkey play bench clean

deps:
	@bash scripts/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG" -DKITE_WERROR=$(WERROR) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

check: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

build-asan: deps
	@cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug "-DCMAKE_CXX_FLAGS_DEBUG=-O1 -g1" -DKITE_SANITIZE=ON -DKITE_BENCH=OFF -DKITE_WERROR=$(WERROR) >/dev/null
	@cmake --build $(ASAN_BUILD) -j $(JOBS)

check-asan: build-asan
	@cd $(ASAN_BUILD) && $(SANITIZER_ENV) ctest --output-on-failure -j $(JOBS)

# The sanitizer build's game, driven by the monkey; fails unless every seed ends clean.
monkey: build-asan
	@$(SANITIZER_ENV) bash scripts/monkey.sh $(ASAN_BUILD)/app/kite-fight $(MONKEY_FRAMES) $(JOBS) $(MONKEY_SEEDS)

play: build
	@bash scripts/play.sh $(BUILD)/app/kite-fight

bench: build
	@for b in $(BUILD)/bench/bench_*; do $$b --benchmark_min_time=0.2; done

clean:
	rm -rf $(BUILD) $(ASAN_BUILD)
