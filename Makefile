# The two commands of the README: `make play` and `make test`.
JOBS ?= $(shell nproc)

.PHONY: play test deps build release bench validate clean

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

test: build
	ctest --preset default -j $(JOBS)

validate: build
	./build/default/tamberlo --validate

bench: release
	./build/release/tamberlo_bench

clean:
	rm -rf build
