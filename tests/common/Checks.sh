# The shell tests' tally: source it, run `check DESCRIPTION COMMAND...` for each expectation,
# and end with `report_checks`, whose status is the test's.

passed=0
failed=0

check() { # description, command...
    local description="$1"
    shift
    if "$@"; then
        passed=$((passed + 1))
    else
        failed=$((failed + 1))
        echo "FAILED: $description" >&2
    fi
}

report_checks() {
    echo "$passed passed, $failed failed"
    [ "$failed" -eq 0 ]
}
