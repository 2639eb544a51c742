#!/bin/sh
# The start message of the demonstration unit names the console port that it really listens on. The option that
# follows makes the simulator refuse to start, so only the message is left. Argument: the checkout.
set -eu
cd "$1"

message() {
    sh tools/run-unit "$@" --no-such-option </dev/null 2>/dev/null || true
}

message | grep -q 'nc localhost 9876 '
message --port-offset 700 | grep -q 'nc localhost 10576 '
message --port-offset 700 --port-offset -100 | grep -q 'nc localhost 9776 '
