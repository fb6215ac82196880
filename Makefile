# The two commands of the README: `make play` and `make test`.
JOBS ?= $(shell nproc)

.PHONY: play test deps build release bench validate clean asan fuzz soak

deps:
	@bash scripts/install-deps.sh

build: deps
	cmake --preset default >/dev/null
	cmake --build --preset default -j $(JOBS)

release: deps
	cmake --preset release >/dev/null
	cmake --build --preset release -j $(JOBS)

play: release
	./build/release/tamberlo

# TEST_PRESET=asan runs the same suite in the sanitizer build instead (what CI does).
TEST_PRESET ?= default
ifeq ($(TEST_PRESET),asan)
test: asan
else
test: build
	ctest --preset default -j $(JOBS)
endif

validate: build
	./build/default/tamberlo --validate

bench: release
	./build/release/tamberlo_bench

# The whole suite under AddressSanitizer, UndefinedBehaviorSanitizer and LeakSanitizer; any report
# fails its test. The soak, monkey and kill tests run their quick length (TAMBERLO_SOAK=quick).
asan: deps
	cmake --preset asan >/dev/null
	cmake --build --preset asan -j $(JOBS)
	TAMBERLO_SOAK=quick ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:detect_stack_use_after_return=1 \
	  LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp \
	  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 ctest --preset asan -j $(JOBS)

# Every libFuzzer harness in fuzz/ for FUZZ_SECONDS each (default 60), FUZZ_JOBS at a time, built with clang.
FUZZ_SECONDS ?= 60
FUZZ_JOBS ?= 1
fuzz: deps
	cmake -S . -B build/fuzz -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" \
	  -DTAMBERLO_WERROR=OFF -DTAMBERLO_SANITIZE=ON -DTAMBERLO_FUZZ=ON >/dev/null
	cmake --build build/fuzz --target fuzzers -j $(JOBS)
	FUZZ_SECONDS=$(FUZZ_SECONDS) FUZZ_JOBS=$(FUZZ_JOBS) bash fuzz/run.sh

# The long soak: a thousand scene switches, half an hour of the monkey, two thousand kills.
soak: build
	TAMBERLO_SOAK=full ./build/default/tamberlo_tests --gtest_filter='SceneSwitchSoakTest.*:MonkeyTest.*:WindowMonkeyTest.*:KillDuringPlayTest.*'

clean:
	rm -rf build
