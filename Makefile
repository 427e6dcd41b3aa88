# make play  - install what the game needs, build the game alone, and start it
# make test  - install what the build needs, build everything (bench/ too) and run the tests
# make asan  - the test suite again under AddressSanitizer and UndefinedBehaviorSanitizer
# make bench - run the benchmarks
# make format - apply .clang-format to our sources
# make assets - build the asset maker and remake res/ pictures and sounds from assets/
#
# Developer builds (configure, test, asan, bench) treat warnings as errors and build the tests and the
# benchmarks; make play asks for neither, so it needs no test library installed.

BUILD      ?= build
ASAN_BUILD ?= build-asan
JOBS       ?= $(shell bash scripts/jobs.sh)
GAME_ARGS  ?=
DEV_FLAGS  := -DEMBER_WERROR=ON -DEMBER_BUILD_TESTS=ON -DEMBER_BUILD_BENCH=ON

.PHONY: setup setup-game configure build play test asan bench format assets clean

setup:
	@bash scripts/setup.sh

setup-game:
	@bash scripts/setup.sh game

configure: setup
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $(DEV_FLAGS)

build: configure
	cmake --build $(BUILD) -j $(JOBS)

play: setup-game
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) -j $(JOBS) --target emberdeep
	./$(BUILD)/bin/emberdeep $(GAME_ARGS)

test: build
	bash scripts/run_tests.sh $(BUILD)

asan: setup
	cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DEMBER_SANITIZE=ON $(DEV_FLAGS)
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	bash scripts/run_tests.sh $(ASAN_BUILD)

bench: build
	@for b in $(BUILD)/bin/bench_*; do echo "== $$b"; \
	  if [ -z "$$DISPLAY" ]; then xvfb-run -a -s "-screen 0 1920x1080x24" $$b; else $$b; fi; done

assets: configure
	cmake --build $(BUILD) -j $(JOBS) --target assetmaker
	./$(BUILD)/bin/assetmaker assets res

format:
	find src tests bench tools -name '*.cpp' -o -name '*.hpp' | xargs clang-format -i

clean:
	rm -rf $(BUILD) $(ASAN_BUILD)
