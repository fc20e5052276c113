# Sourced by the set-up scripts: deb_source PACKAGE PATTERN prints the folder of Debian's source
# package PACKAGE unpacked under $out/src (once; PATTERN matches its folder name), adding the
# deb-src entries of this Debian release to apt first if there are none.
deb_source() {
  local package=$1 pattern=$2 dir codename sudo=""
  [ "$(id -u)" = 0 ] || sudo=sudo
  dir=$(ls -d "$out"/src/$pattern/ 2>/dev/null | head -n 1 || true)
  if [ -z "$dir" ]; then
    if ! grep -rqs '^Types:.*deb-src' /etc/apt/sources.list.d/ && ! grep -qs '^deb-src' /etc/apt/sources.list; then
      codename=$(. /etc/os-release; echo "$VERSION_CODENAME")
      echo "setup: adding deb-src entries for $codename" >&2
      printf 'Types: deb-src\nURIs: http://deb.debian.org/debian\nSuites: %s %s-updates\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
        "$codename" "$codename" | $sudo tee /etc/apt/sources.list.d/project-deb-src.sources >/dev/null
      $sudo apt-get update -qq
    fi
    mkdir -p "$out/src"
    (cd "$out/src" && apt-get source -qq "$package" >/dev/null 2>&1)
    dir=$(ls -d "$out"/src/$pattern/ | head -n 1)
  fi
  echo "${dir%/}"
}
