# Sourced by run.sh and test.sh: installs the Debian packages the build needs when missing.
PELMORO_PACKAGES="g++ cmake ninja-build ccache pkg-config qt6-base-dev qt6-serialport-dev qt6-webengine-dev \
libusb-1.0-0-dev libgtest-dev libgmock-dev libbenchmark-dev fonts-liberation libgl-dev \
libxml2-utils libexif-dev gpsbabel proj-bin proj-data poppler-utils qt6-translations-l10n locales"

pelmoro_install_deps() {
    local missing=""
    for p in $PELMORO_PACKAGES; do
        if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
            missing="$missing $p"
        fi
    done
    [ -z "$missing" ] && return 0
    if [ "$(id -u)" = 0 ]; then
        echo "Installing:$missing"
        export DEBIAN_FRONTEND=noninteractive
        apt-get update -qq || return 1
        apt-get install -y -qq --no-install-recommends $missing || return 1
    else
        echo "Missing packages. Please run:"
        echo "  sudo apt-get install -y$missing"
        return 1
    fi
}

# Makes the German and French UTF-8 locales in the folder given (through LOCPATH) when the
# system has either not; the tests of numbers under a decimal comma run in them.
pelmoro_test_locales() {
    local have
    have="$(locale -a 2>/dev/null)"
    if grep -qix 'de_DE\.utf-\?8' <<<"$have" && grep -qix 'fr_FR\.utf-\?8' <<<"$have"; then
        return 0
    fi
    mkdir -p "$1"
    local dir
    dir="$(cd "$1" && pwd)"
    for l in de_DE fr_FR; do
        if [ ! -f "$dir/$l.UTF-8/LC_NUMERIC" ]; then
            localedef -i "$l" -f UTF-8 "$dir/$l.UTF-8" >/dev/null 2>&1 || true
            [ -f "$dir/$l.UTF-8/LC_NUMERIC" ] || { echo "Cannot make the locale $l.UTF-8 in $dir"; return 1; }
        fi
    done
    export LOCPATH="$dir"
}
