#!/usr/bin/env bash
# Fails when a C++ source of the project differs from what .clang-format makes of it.
set -euo pipefail
cd "$1"
git ls-files -z '*.h' '*.cpp' | xargs -0 clang-format --dry-run --Werror
