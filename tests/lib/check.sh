# Sourced by the test scripts: `check DESCRIPTION COMMAND...` runs the command and prints one
# "ok" or "FAIL" line; $failures counts the failures.
failures=0
check() {
  local what=$1
  shift
  if "$@"; then
    echo "ok   $what"
  else
    echo "FAIL $what"
    failures=$((failures + 1))
  fi
}
