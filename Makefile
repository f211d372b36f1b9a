# The two commands of the README, `make demo` and `make test`, and the rest.
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
PREFIX ?= /usr/local

WINDOWS_BUILD ?= build-windows
WINE ?= $(shell command -v wine64 2>/dev/null || echo /usr/lib/wine/wine64)
WINEPREFIX_DIR = $(CURDIR)/$(WINDOWS_BUILD)/wineprefix

.PHONY: all build demo test sanitize fuzz bench bench-conversion bench-terminal install windows test-windows wineprefix clean

all: build

build:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release
	cmake --build $(BUILD) -j $(JOBS)

# Runs the program in a fresh copy of the bundled sample pages (demo/).
demo: build
	rm -rf demo && mkdir demo && cp samples/*.htm demo/
	cd demo && ../$(BUILD)/patdbf

# Installs the program into $(PREFIX)/bin.
install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

sanitize:
	cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DPATDBF_SANITIZE=ON
	cmake --build build-sanitize -j $(JOBS)
	cd build-sanitize && ctest --output-on-failure -j $(JOBS)

# The libFuzzer targets of fuzz/, built with clang into build-fuzz/, each run
# for FUZZ_SECONDS from the seed corpora; stops at the first crash, hang,
# leak or sanitizer report (the input is left in build-fuzz/fuzz/found/). The
# targets' scratch directories go to build-fuzz/fuzz/tmp/.
FUZZ_SECONDS ?= 60
FUZZ_TARGETS = page_conversion_fuzz patent_page_fuzz citation_page_fuzz table_files_fuzz
fuzz:
	cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ -DPATDBF_FUZZ=ON
	cmake --build build-fuzz -j $(JOBS) --target fuzz_targets fuzz_corpora
	for target in $(FUZZ_TARGETS); do \
	  mkdir -p build-fuzz/fuzz/corpus/$$target build-fuzz/fuzz/found build-fuzz/fuzz/tmp && \
	  dict=build-fuzz/fuzz/$$target.dict && if [ -f $$dict ]; then dict=-dict=$$dict; else dict=; fi && \
	  TMPDIR=$(CURDIR)/build-fuzz/fuzz/tmp build-fuzz/fuzz/$$target $$dict -max_total_time=$(FUZZ_SECONDS) -timeout=10 -rss_limit_mb=2048 \
	    -print_final_stats=1 -artifact_prefix=$(CURDIR)/build-fuzz/fuzz/found/$$target- \
	    $(CURDIR)/build-fuzz/fuzz/corpus/$$target $(CURDIR)/build-fuzz/fuzz/seeds/$$target || exit 1; \
	done

# A whole scripted run against cp of the same pages, and the export of the
# tables it left, for 1,000 and 10,000 generated patent and citation pages
# (a few minutes; about 3 GB in /tmp).
bench: build
	sh bench/whole_run_bench.sh $(BUILD)

# The page conversion alone against cp of the same 200 MB of generated pages.
bench-conversion: build
	$(BUILD)/bench/normalizer_bench 200 $(BUILD)

# patdbf.exe for 64-bit Windows, cross-built with mingw-w64 and linked
# statically ($(WINDOWS_BUILD)/patdbf.exe).
windows:
	cmake -S . -B $(WINDOWS_BUILD) -DCMAKE_BUILD_TYPE=Release \
	  -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cmake/mingw-w64-x86_64.cmake
	cmake --build $(WINDOWS_BUILD) -j $(JOBS)

# The wine prefix of the Windows build, made once.
wineprefix:
	@if [ ! -f $(WINEPREFIX_DIR)/system.reg ]; then \
	  echo "Making the wine prefix $(WINEPREFIX_DIR)"; \
	  WINEPREFIX=$(WINEPREFIX_DIR) WINEDEBUG=-all $(WINE) wineboot --init >/dev/null 2>&1; \
	  WINEPREFIX=$(WINEPREFIX_DIR) wineserver -w; \
	fi

# The whole test suite of the Windows build under wine. Every test starts a
# wine process, which is slow, so the tests run in parallel.
test-windows: wineprefix windows
	cd $(WINDOWS_BUILD) && WINEPREFIX=$(WINEPREFIX_DIR) WINEDEBUG=-all ctest --output-on-failure -j $(JOBS)

# A scripted run over 5,000 generated pages, piped against an 80x25 tmux pane
# (a few minutes; about 2 GB in /tmp).
bench-terminal: build
	sh bench/terminal_bench.sh $(BUILD)

clean:
	rm -rf $(BUILD) build-sanitize build-fuzz $(WINDOWS_BUILD) demo
