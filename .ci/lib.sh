# What the CI scripts share; sourced, never run.

# Installs those of the Debian packages given that are not installed yet,
# in one apt-get run, without questions.
install_missing_packages() {
  local missing=() package
  for package in "$@"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null |
      grep -q 'install ok installed' || missing+=("$package")
  done
  [ ${#missing[@]} -gt 0 ] || return 0
  echo "== installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -q
  apt-get install -y -q --no-install-recommends "${missing[@]}"
}

# A scratch folder in $work, removed when the script ends, and fail(), which
# notes a failure in $failed and goes on.
start_checks() {
  work=$(mktemp -d)
  [ -d "$work" ] || exit 1
  trap 'rm -rf "$work"' EXIT
  failed=0
}
fail() { echo "FAIL: $*"; failed=1; }
