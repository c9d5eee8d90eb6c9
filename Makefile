# make run: build and start the editor on the sample font.
# make test: build and run every test, with a sanitizer build of the engine tests.
# make install PREFIX=/usr/local (and DESTDIR=... for a staged install).
# make fuzz: every fuzz target with libFuzzer, FUZZ_SECONDS (60) each on all cores (fuzz/README.md).
BUILD ?= build
ASAN_BUILD ?= build-asan
JOBS ?= $(shell nproc)
SAMPLE_FONT ?= /usr/share/fonts/X11/Type1/NimbusSans-Regular.pfb
PREFIX ?= /usr/local

.PHONY: deps configure build run test test-asan bench install fuzz clean

deps:
	@bash scripts/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/bin/vorn $(if $(wildcard $(SAMPLE_FONT)),"$(SAMPLE_FONT)",data/sample/VornTM-TestFont.pfb)

test: build
	@bash scripts/fetch-test-fonts.sh $(BUILD)/test-fonts
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 600
	$(MAKE) --no-print-directory test-asan

test-asan: deps
	@cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVORN_ENGINE_ONLY=ON -DVORN_SANITIZE=ON >/dev/null
	@cmake --build $(ASAN_BUILD) -j $(JOBS)
	@bash scripts/fetch-test-fonts.sh $(ASAN_BUILD)/test-fonts
	cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j $(JOBS) --timeout 900

install: build
	cmake --install $(BUILD) --prefix "$(PREFIX)"

fuzz: deps
	FUZZ_SECONDS=$${FUZZ_SECONDS:-60} bash scripts/run-fuzz.sh

bench: build
	bash bench/run.sh

clean:
	rm -rf $(BUILD) $(ASAN_BUILD)
