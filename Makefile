# make run [PARAMS=file]   build the calculator and run it on a parameter file
# make python              build the Python package into build/python (PYTHONPATH=build/python)
# make test                every test: sanitizers, threads, the installed library, Python
# make bench               build in Release and run the benchmarks
# make validate            swarm parameters of real cross-section sets against the reference solver
# make fuzz                run every fuzz target for FUZZ_SECONDS (default 60)
# make web                 the web page, compiled with emscripten, into build/web (static files)
# make clean               remove the build directories

PARAMS ?= examples/dry_air_100Td.txt
JOBS ?= 2
FUZZ_SECONDS ?= 60
# Debian's interpreter, where python3-numpy, -matplotlib and -distributed install.
PYTHON ?= /usr/bin/python3

# Keep the output of the nested build tool free of directory chatter.
MAKEFLAGS += --no-print-directory

BUILD_DIR := build
TEST_DIR := build-test
TSAN_DIR := build-tsan
BENCH_DIR := build-bench
FUZZ_DIR := build-fuzz
WEB_BUILD_DIR := build-web
WEB_DIR := $(BUILD_DIR)/web
RUN_DIR := $(BUILD_DIR)/run

.PHONY: run test test-sanitized test-threads test-install test-python test-web python release bench fuzz web validate deps clean

deps:
	@.ci/ensure-deps

release: deps
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=Release
	cmake --build $(BUILD_DIR) --target main_script torvelan torvelan_shared torvelan_command -j $(JOBS)

run: release
	@# Run in a scratch directory so the report does not land in the source
	@# tree; a relative PARAMS is taken from the directory make was called in.
	@params='$(PARAMS)'; case "$$params" in /*) ;; *) params='$(CURDIR)/'"$$params" ;; esac; \
	mkdir -p $(RUN_DIR) && cd $(RUN_DIR) && rm -f output_coefficients.txt; \
	echo "== $(BUILD_DIR)/main_script $$params"; \
	status=0; ../main_script "$$params" || status=$$?; \
	if [ -s output_coefficients.txt ]; then \
	  echo "== $(RUN_DIR)/output_coefficients.txt"; cat output_coefficients.txt; \
	fi; \
	exit $$status

test: test-sanitized test-threads test-install test-python test-web

# Every unit and end-to-end test with the address and undefined-behaviour sanitizers.
test-sanitized: deps
	cmake -S . -B $(TEST_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSANITIZE=ON
	cmake --build $(TEST_DIR) -j $(JOBS)
	cd $(TEST_DIR) && ctest --output-on-failure -j $(JOBS)

# Many threads on one calculator, under ThreadSanitizer.
test-threads: deps
	cmake -S . -B $(TSAN_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSANITIZE_THREAD=ON
	cmake --build $(TSAN_DIR) --target calculator_threads_test -j $(JOBS)
	cd $(TSAN_DIR) && ctest --output-on-failure

# The Release build installed; programs built against it (find_package, pkg-config, the README's examples).
test-install: release
	tests/install/check.sh $(BUILD_DIR)

# The extension module and the package, beside main_script and the command, which the Python
# tests compare with.
python: deps
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=Release -DPython_EXECUTABLE=$(PYTHON)
	cmake --build $(BUILD_DIR) --target main_script torvelan_command python_package -j $(JOBS)

# The Python package with pytest, after the C++ tests.
test-python: python
	PYTHONPATH=$(BUILD_DIR)/python $(PYTHON) -m pytest -q python/tests

# The page: emscripten's compiler with Debian's Node, whose optimiser needs
# Debian's acorn module; the files land in $(WEB_DIR).
web: deps
	NODE_PATH=/usr/share/nodejs emcmake cmake -S . -B $(WEB_BUILD_DIR) -DCMAKE_BUILD_TYPE=Release \
	  -DTORVELAN_WEB_OUTPUT=$(CURDIR)/$(WEB_DIR)
	NODE_PATH=/usr/share/nodejs cmake --build $(WEB_BUILD_DIR) --target web_page -j $(JOBS)

# The page in headless Chromium, compared with the torvelan command.
test-web: web release
	$(PYTHON) web/tests/browser_test.py --page $(WEB_DIR) --torvelan $(BUILD_DIR)/torvelan

# torvelan swarm with its default options against runs of the reference
# two-term solver on the same cross-section files: deviation tables, and one
# picture per case in build/validation.
validate: release
	$(PYTHON) validation/compare.py --torvelan $(BUILD_DIR)/torvelan --pictures $(BUILD_DIR)/validation

bench: deps
	cmake -S . -B $(BENCH_DIR) -DCMAKE_BUILD_TYPE=Release -DBUILD_BENCHMARKS=ON -DBUILD_TESTING=OFF
	cmake --build $(BENCH_DIR) --target solver_bench main_script torvelan_command -j $(JOBS)
	$(BENCH_DIR)/bench/solver_bench
	bench/time_runs.sh --switches $(BENCH_DIR)/main_script 31 examples/dry_air_100Td.txt examples/nh3_air_100Td.txt
	bench/time_table.sh $(BENCH_DIR)/torvelan 5

# Coverage-guided fuzzing of the readers; findings stay in $(FUZZ_DIR)/artifacts.
fuzz: deps
	cmake -S . -B $(FUZZ_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
	  -DCMAKE_CXX_COMPILER=clang++ -DFUZZ=ON -DBUILD_TESTING=OFF
	cmake --build $(FUZZ_DIR) --target cross_sections_fuzz parameter_file_fuzz command_inputs_fuzz resume_fuzz \
	  swarm_options_fuzz -j $(JOBS)
	fuzz/run.sh $(FUZZ_DIR) $(FUZZ_SECONDS)

clean:
	rm -rf $(BUILD_DIR) $(TEST_DIR) $(TSAN_DIR) $(BENCH_DIR) $(FUZZ_DIR) $(WEB_BUILD_DIR)
