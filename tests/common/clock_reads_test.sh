#!/usr/bin/env bash
# Every reading of the time and every pause goes through the host, so that the tests' clock
# replaces all of them: only the host's own files (and the tests' hosts) may call the C and C++
# clocks and sleeps directly.
# Usage: clock_reads_test.sh <source folder>
set -u
cd "${1:?the source folder}" || exit 2

pattern='std::time\b|std::localtime|localtime_[rs]\b|std::gmtime|gmtime_[rs]\b|steady_clock'
pattern+='|system_clock|high_resolution_clock|sleep_for|sleep_until|time\(nullptr\)'
pattern+='|time\(NULL\)|time\(0\)|clock_gettime|nanosleep|usleep'
hosts='^src/common/platform_(posix[a-z_]*|windows)\.cpp:'

hits=$(grep -rnE "$pattern" src tools include | grep -vE "$hosts")
if [[ -n "$hits" ]]; then
  echo "A clock or a sleep outside the host (use the Platform clock and Platform::Yield):"
  echo "$hits"
  exit 1
fi
echo "Every clock and sleep goes through the host."
