# The two commands: `make run` (build everything and start the setup program
# under Wine) and `make test` (build and run every suite). Both first make the
# machine ready with scripts/bootstrap, which is quick when nothing is missing.
.PHONY: run test bench fuzz dist bootstrap check-fresh check-kits clean

bootstrap:
	@scripts/bootstrap

run: bootstrap
	@scripts/run

test: bootstrap
	@scripts/test-all

bench:
	@scripts/bootstrap --bench
	@scripts/bench

fuzz: bootstrap
	@scripts/fuzz

dist: bootstrap
	@scripts/dist

# Both commands on a new Debian root (needs root; how long: see the README).
check-fresh:
	@scripts/check-fresh-machine

# The Linux kits of make dist on a minimal Debian 11 root, the arm64 one under
# qemu (needs root; how long: see the README).
check-kits: dist
	@scripts/check-fresh-machine --kits

# The build trees and what was made from them (see the README for what stays).
# Of build/host-fuzz only make fuzz's corpora stay (fuzz/runs): they grow
# with every run and do not change with the sources.
clean:
	rm -rf build/host build/host-asan build/host-fuzz-coverage build/win32 build/wine build/run-wine build/dist build/linux-x86_64 build/linux-arm64
	rm -f build/configure-*.log build/build-host*.log build/build-win32.log build/build-linux-*.log
	[ ! -d build/host-fuzz ] || find build/host-fuzz -mindepth 1 -maxdepth 1 ! -name fuzz -exec rm -rf {} +
	[ ! -d build/host-fuzz/fuzz ] || find build/host-fuzz/fuzz -mindepth 1 -maxdepth 1 ! -name runs -exec rm -rf {} +
