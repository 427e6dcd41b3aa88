# make play  - install what the build needs, build, and start the game
# make test  - install what the build needs, build everything (bench/ too) and run the tests
# make asan  - the test suite again under AddressSanitizer and UndefinedBehaviorSanitizer
# make bench - run the benchmarks
# make format - apply .clang-format to our sources
# make assets - build the asset maker and remake res/ pictures and sounds from assets/

BUILD      ?= build
ASAN_BUILD ?= build-asan
JOBS       ?= $(shell bash scripts/jobs.sh)
GAME_ARGS  ?=

.PHONY: setup configure build play test asan bench format assets clean

setup:
	@bash scripts/setup.sh

$(BUILD)/build.ninja: CMakeLists.txt | setup
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo

configure: setup
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: configure
	cmake --build $(BUILD) -j $(JOBS)

play: build
	./$(BUILD)/bin/emberdeep $(GAME_ARGS)

test: build
	bash scripts/run_tests.sh $(BUILD)

asan: setup
	cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DEMBER_SANITIZE=ON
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
