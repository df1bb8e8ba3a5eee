# Sourced by run.sh and test.sh: installs the Debian packages the build needs when missing.
PELMORO_PACKAGES="g++ cmake ninja-build ccache pkg-config qt6-base-dev qt6-serialport-dev qt6-webengine-dev \
libusb-1.0-0-dev libgtest-dev libgmock-dev libbenchmark-dev fonts-liberation libgl-dev \
libxml2-utils libexif-dev gpsbabel proj-bin proj-data poppler-utils qt6-translations-l10n"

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
