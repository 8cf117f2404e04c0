# The front door. `make demo` and `make test` set up what they need, build, and run.
#
#   make                  an optimised build/kwt
#   make demo             compiles examples/first-melody.kwt into build/demo/
#   make test             builds and runs every test
#   make typeset          typesets the examples into PDFs in build/typeset/, where TeX and MusiXTeX are
#                         installed (kwt itself never runs TeX, and nothing here installs it)
#   make pictures         makes the pictures that docs/notation.md and the README show (docs/pictures/),
#                         from the examples they show, where TeX, MusiXTeX, pdftoppm and Python 3 are
#                         installed; TYPESET may name another command that typesets FOLDER/JOB.tex
#                         where it lies, into JOB.pdf or JOB.dvi
#   make install          installs kwt, its man page and its TeX macros into PREFIX (default /usr/local);
#                         DESTDIR is honoured
#
# BUILD_DIR, JOBS and CMAKE_FLAGS may be given to build elsewhere or otherwise, as CI does.

BUILD_DIR ?= build
PREFIX ?= /usr/local
JOBS ?= 4
CMAKE_FLAGS ?=
# The compiler of a new build folder; a folder keeps the one it was made with.
CXX ?= g++
DEMO ?= examples/first-melody.kwt

.PHONY: all kwt demo test typeset pictures install clean build-tools test-tools typeset-tools
MAKEFLAGS += --no-print-directory

all: kwt

# Each requirement is "test:package": a command on PATH, or a header the compiler must find. What is missing
# is installed on Debian and named elsewhere.
define provide
	@missing=""; \
	for need in $(1); do \
	  test=$${need%%:*}; package=$${need#*:}; \
	  case $$test in \
	    *.h) printf '#include <%s>\n' "$$test" | $(CXX) -x c++ -E - >/dev/null 2>&1 || missing="$$missing $$package" ;; \
	    *) command -v "$$test" >/dev/null 2>&1 || missing="$$missing $$package" ;; \
	  esac; \
	done; \
	if [ -z "$$missing" ]; then exit 0; fi; \
	if [ -f /etc/debian_version ] && command -v apt-get >/dev/null 2>&1; then \
	  if [ "$$(id -u)" = 0 ]; then sudo=""; elif command -v sudo >/dev/null 2>&1; then sudo=sudo; \
	  else echo "kwt needs:$$missing (install them as root)"; exit 1; fi; \
	  echo "Installing$$missing"; \
	  $$sudo apt-get update -qq && \
	  DEBIAN_FRONTEND=noninteractive $$sudo apt-get install -y --no-install-recommends $$missing; \
	else \
	  echo "kwt needs:$$missing"; exit 1; \
	fi
endef

build-tools:
	$(call provide,$(CXX):g++ cmake:cmake make:make)

test-tools: build-tools
	$(call provide,gtest/gtest.h:libgtest-dev gmock/gmock.h:libgmock-dev)

kwt: build-tools
	CXX=$(CXX) cmake -S . -B $(BUILD_DIR) $(CMAKE_FLAGS)
	cmake --build $(BUILD_DIR) -j$(JOBS) --target kwt

test: test-tools
	CXX=$(CXX) cmake -S . -B $(BUILD_DIR) -DKWT_TESTS=ON $(CMAKE_FLAGS)
	cmake --build $(BUILD_DIR) -j$(JOBS)
	ctest --test-dir $(BUILD_DIR) -j$(JOBS) --output-on-failure

# The score is compiled in a folder of its own, where its .tex, log and error file land.
demo: kwt
	@rm -rf $(BUILD_DIR)/demo && mkdir -p $(BUILD_DIR)/demo
	@cp $(DEMO) $(BUILD_DIR)/demo/
	cd $(BUILD_DIR)/demo && ../kwt $(basename $(notdir $(DEMO)))
	@echo "Files written in $(BUILD_DIR)/demo:"
	@cd $(BUILD_DIR)/demo && ls -l | grep -v ' $(notdir $(DEMO))$$' | tail -n +2

typeset-tools:
	@missing=""; \
	for tool in pdfetex etex musixflx dvips ps2pdf kpsewhich; do \
	  command -v $$tool >/dev/null 2>&1 || missing="$$missing $$tool"; \
	done; \
	command -v kpsewhich >/dev/null 2>&1 && kpsewhich musixtex.tex >/dev/null 2>&1 || missing="$$missing musixtex.tex"; \
	if [ -n "$$missing" ]; then \
	  echo "typesetting needs TeX with MusiXTeX; not found here:$$missing"; exit 1; \
	fi

# Each score takes three runs: TeX, musixflx to space the lines, and TeX again. PostScript slurs need
# TeX's DVI output and dvips on the way to PDF.
typeset: typeset-tools kwt
	@rm -rf $(BUILD_DIR)/typeset && mkdir -p $(BUILD_DIR)/typeset
	@cp -r examples/. $(BUILD_DIR)/typeset/
	@cd $(BUILD_DIR)/typeset && export TEXINPUTS=".:$(CURDIR)/texmf//:" && \
	for score in *.kwt; do \
	  name=$${score%.kwt}; \
	  ../kwt $$name </dev/null >/dev/null || { echo "kwt failed on $$score (see $$name.kwn)"; exit 1; }; \
	  if grep -q 'musixps' $$name.tex; then tex=etex; else tex=pdfetex; fi; \
	  for step in $$tex musixflx $$tex; do \
	    $$step $$( [ $$step = musixflx ] || echo -interaction=nonstopmode ) $$name >$$name.$$step.out 2>&1 || \
	      { echo "$$step failed on $$name.tex (see $(BUILD_DIR)/typeset/$$name.$$step.out)"; exit 1; }; \
	  done; \
	  if [ $$tex = etex ]; then dvips -q $$name.dvi -o $$name.ps && ps2pdf $$name.ps $$name.pdf; fi; \
	  echo "$(BUILD_DIR)/typeset/$$name.pdf"; \
	done

# Without TYPESET, the pictures are typeset as `make typeset` does, and need what it needs.
TYPESET ?=
pictures: kwt
	@command -v python3 >/dev/null 2>&1 && command -v pdftoppm >/dev/null 2>&1 || \
	  { echo "make pictures needs python3 and pdftoppm (poppler-utils); not found here"; exit 1; }
	@$(if $(TYPESET),,$(MAKE) typeset-tools &&) \
	python3 docs/pictures.py --kwt $(BUILD_DIR)/kwt --work $(BUILD_DIR)/pictures $(if $(TYPESET),--typeset "$(TYPESET)")

install: kwt
	DESTDIR=$(DESTDIR) cmake --install $(BUILD_DIR) --prefix $(PREFIX)

clean:
	rm -rf $(BUILD_DIR)

# make fuzz              builds the fuzz targets with clang, under the sanitizers, and runs each for FUZZ_SECONDS
#                        on FUZZ_JOBS processes, from the seeds in fuzz/seeds and FUZZ_SEED; what they find is kept
#                        in $(FUZZ_DIR)/findings, and the inputs they grow in $(FUZZ_DIR)/corpus
# make bench             times kwt beside abcm2ps and abc2midi on generated scores and on SCORES="a.kwt b.kwt"
FUZZ_DIR ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_JOBS ?= 4
FUZZ_SEED ?= 1
BENCH_DIR ?= build-bench
SCORES ?=

.PHONY: fuzz bench

fuzz: build-tools
	$(call provide,clang++:clang)
	CXX=clang++ cmake -S . -B $(FUZZ_DIR) -DKWT_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(FUZZ_DIR) -j$(JOBS) --target fuzz_compile_bytes fuzz_compile_generated
	@mkdir -p $(FUZZ_DIR)/corpus/bytes $(FUZZ_DIR)/corpus/generated $(FUZZ_DIR)/findings
	cd $(FUZZ_DIR) && ./fuzz/fuzz_compile_bytes corpus/bytes $(CURDIR)/fuzz/seeds -dict=$(CURDIR)/fuzz/symbols.dict \
	  -max_len=4096 -timeout=30 -seed=$(FUZZ_SEED) -fork=$(FUZZ_JOBS) -max_total_time=$(FUZZ_SECONDS) \
	  -artifact_prefix=findings/ -print_final_stats=1
	cd $(FUZZ_DIR) && ./fuzz/fuzz_compile_generated corpus/generated -max_len=2048 -timeout=30 -seed=$(FUZZ_SEED) \
	  -fork=$(FUZZ_JOBS) -max_total_time=$(FUZZ_SECONDS) -artifact_prefix=findings/ -print_final_stats=1

bench: build-tools
	$(call provide,abcm2ps:abcm2ps abc2midi:abcmidi)
	CXX=$(CXX) cmake -S . -B $(BENCH_DIR) -DCMAKE_BUILD_TYPE=Release -DKWT_BENCH=ON
	cmake --build $(BENCH_DIR) -j$(JOBS) --target kwt kwt_bench
	$(BENCH_DIR)/bench/kwt_bench $(BENCH_DIR)/kwt $(SCORES)
