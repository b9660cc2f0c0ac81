#!/usr/bin/env bash
# The layer check on a fixture tree must print exactly the expected lines:
#   check_layers_test.sh FIXTURE_SOURCE_FOLDER EXPECTED_OUTPUT
set -u
"$(dirname "$0")/check_layers.sh" "$1" | diff "$2" -
