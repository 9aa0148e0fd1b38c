# Sourced by the scripts that run sanitized programs: every report stops the program with a
# failure, and leak checking stays on. The only leaks let through are those allocated inside
# the toolkit's font and theme libraries, named in .ci/lsan.supp.
root="${root:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}"
export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1:abort_on_error=0:check_initialization_order=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export LSAN_OPTIONS="suppressions=$root/.ci/lsan.supp:print_suppressions=0"
