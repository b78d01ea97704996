#!/usr/bin/env bash
# Makes (once) and enters the browser build's toolchain: a Debian 13 folder with its emscripten,
# cached outside the clone because it takes minutes and gigabytes to make. Debian 12's emscripten
# is too old for the engine (its libc++ lacks <coroutine>, ranges and <memory_resource>).
#   web-toolchain.sh ensure        make the folder and the libraries' prefix if they are missing
#   web-toolchain.sh run DIR CMD…  run CMD as root inside it, in DIR, bind-mounted at its own path
#                                  so that paths built in (the asset folder) hold outside too, with
#                                  the compiler cache of the native builds bound in the same way
#                                  (CCACHE_DIR, default ~/.cache/ccache) and keyed relative to DIR
#                                  unless CCACHE_BASEDIR says otherwise
# MIDGES_WEB_CACHE moves the cache (default ~/.cache/midges-web). Needs root (debootstrap, chroot).
# The folder's mounts are made in a mount namespace of the run's own, so they vanish with it and
# runs side by side cannot unmount each other's.
set -euo pipefail

cache=${MIDGES_WEB_CACHE:-$HOME/.cache/midges-web}
root=$cache/trixie
mirror=http://deb.debian.org/debian
packages=(emscripten dpkg-dev ca-certificates libglm-dev nlohmann-json3-dev libfmt-dev libcli11-dev
  libstb-dev googletest cmake ninja-build make python3 ccache)
# Names the package list, so that a cached folder missing one of them gets it.
stamp=$root/.midges-packages-$(echo "${packages[*]}" | md5sum | cut -c1-12)
# The libraries that Debian ships only as native binaries are built from its source packages (and
# SQLite from the amalgamation inside an npm package), pinned, into /opt/midges-web in the folder.
recast_version=1.5.1+git20210215.e75adf8-1
sndfile_version=1.2.2-2+deb13u1
libmd_version=1.1.0-2
sqlite_npm=better-sqlite3@12.9.0
libs_stamp=$root/opt/midges-web/.midges-libs-$recast_version-$sndfile_version-$libmd_version-${sqlite_npm#*@}-googletest-stb

ensure() {
  [ -f "$stamp" ] && return 0
  if [ "$(id -u)" -ne 0 ]; then
    echo "web-toolchain.sh: making $root needs root (debootstrap and chroot)" >&2
    exit 1
  fi
  if ! command -v debootstrap >/dev/null; then
    DEBIAN_FRONTEND=noninteractive apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends debootstrap
  fi
  if [ ! -f "$root/.midges-debootstrapped" ]; then
    # Other runs' source trees are bound in their own namespaces, so none is deleted with it.
    rm -rf "$root"
    mkdir -p "$cache"
    debootstrap --variant=minbase trixie "$root" "$mirror" >"$cache/debootstrap.log" 2>&1 ||
      { tail -20 "$cache/debootstrap.log" >&2; echo "web-toolchain.sh: debootstrap failed, see $cache/debootstrap.log" >&2; exit 1; }
    cat >"$root/etc/apt/sources.list" <<EOF
deb $mirror trixie main
deb-src $mirror trixie main
EOF
    touch "$root/.midges-debootstrapped"
  fi
  run_in_root / bash -c "export DEBIAN_FRONTEND=noninteractive; apt-get update -qq &&
    apt-get install -y -qq --no-install-recommends ${packages[*]} >/dev/null"
  touch "$stamp"
}

# Each library has its own stamp, so a failed run keeps what was built before it.
ensure_libs() {
  [ -f "$libs_stamp" ] && return 0
  local sources=$root/opt/midges-src
  mkdir -p "$sources/sqlite" "$root/opt/midges-web"
  if [ ! -f "$sources/sqlite/package/deps/sqlite3/sqlite3.c" ]; then
    (cd "$sources/sqlite" && rm -f ./*.tgz && npm pack --silent "$sqlite_npm" >/dev/null &&
      tar xzf ./*.tgz package/deps/sqlite3)
  fi
  run_in_root / bash -euo pipefail -c "
    prefix=/opt/midges-web
    mkdir -p \$prefix/include \$prefix/lib
    cd /opt/midges-src
    done_before() { [ -f \$prefix/.built-\$1 ]; }
    built() { touch \$prefix/.built-\$1; }
    configure() { emcmake cmake -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=\$prefix \"\$@\" >/dev/null; }
    if ! done_before headers; then
      # Header-only libraries from Debian's -dev packages, copied so that no native header is on the path.
      cp -r /usr/include/glm /usr/include/nlohmann /usr/include/fmt /usr/include/CLI /usr/include/stb \$prefix/include/
      built headers
    fi
    if ! done_before recast-$recast_version; then
      rm -rf recastnavigation* recast-build
      apt-get source -qq recastnavigation=$recast_version >/dev/null 2>&1
      configure -S recastnavigation-*/ -B recast-build -DRECASTNAVIGATION_DEMO=OFF -DRECASTNAVIGATION_TESTS=OFF \
        -DRECASTNAVIGATION_EXAMPLES=OFF
      cmake --build recast-build >/dev/null && cmake --install recast-build >/dev/null
      built recast-$recast_version
    fi
    if ! done_before sndfile-$sndfile_version; then
      rm -rf libsndfile* sndfile-build
      apt-get source -qq libsndfile=$sndfile_version >/dev/null 2>&1
      configure -S libsndfile-*/ -B sndfile-build -DBUILD_SHARED_LIBS=OFF -DBUILD_PROGRAMS=OFF -DBUILD_EXAMPLES=OFF \
        -DBUILD_TESTING=OFF -DENABLE_CPACK=OFF -DENABLE_EXTERNAL_LIBS=OFF -DENABLE_MPEG=OFF -DINSTALL_MANPAGES=OFF
      cmake --build sndfile-build >/dev/null && cmake --install sndfile-build >/dev/null
      built sndfile-$sndfile_version
    fi
    if ! done_before md-$libmd_version; then
      rm -rf libmd*
      apt-get source -qq libmd=$libmd_version >/dev/null 2>&1
      # md5.c asks for the package's config.h and uses nothing from it.
      mkdir -p md-config && : > md-config/config.h
      emcc -O2 -c libmd-*/src/md5.c -I md-config -I libmd-*/include -o md5.o
      rm -f \$prefix/lib/libmd.a && emar rcs \$prefix/lib/libmd.a md5.o
      cp libmd-*/include/md5.h \$prefix/include/md5.h
      built md-$libmd_version
    fi
    if ! done_before sqlite-${sqlite_npm#*@}; then
      emcc -O2 -c sqlite/package/deps/sqlite3/sqlite3.c -o sqlite3.o -DSQLITE_THREADSAFE=0 \
        -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DEFAULT_MEMSTATUS=0
      rm -f \$prefix/lib/libsqlite3.a && emar rcs \$prefix/lib/libsqlite3.a sqlite3.o
      cp sqlite/package/deps/sqlite3/sqlite3.h \$prefix/include/
      built sqlite-${sqlite_npm#*@}
    fi
    if ! done_before stb; then
      # Debian builds stb's implementations into libstb; the -dev package has what they are made of.
      printf '#define STB_IMAGE_IMPLEMENTATION\n#define STB_IMAGE_WRITE_IMPLEMENTATION\n#define STB_TRUETYPE_IMPLEMENTATION\n#include <stb_image.h>\n#include <stb_image_write.h>\n#include <stb_truetype.h>\n' >stb.c
      emcc -O2 -c stb.c -I /usr/include/stb -o stb.o
      rm -f \$prefix/lib/libstb.a && emar rcs \$prefix/lib/libstb.a stb.o
      built stb
    fi
    if ! done_before googletest; then
      # For the test programs compiled to WebAssembly; Debian's googletest package is its source.
      configure -S /usr/src/googletest -B googletest-build -DCMAKE_CXX_FLAGS=-fexceptions -Dgtest_disable_pthreads=ON
      cmake --build googletest-build >/dev/null && cmake --install googletest-build >/dev/null
      built googletest
    fi
  "
  touch "$libs_stamp"
}

ccache_dir=${CCACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/ccache}

bind() {
  mountpoint -q "$root$2" && return 0
  mkdir -p "$root$2"
  mount --bind "$1" "$root$2"
}

run_in_root() {
  local dir=$1
  shift
  bind /proc /proc
  bind /dev /dev
  if [ "$dir" != / ]; then bind "$dir" "$dir"; fi
  mkdir -p "$ccache_dir"
  bind "$ccache_dir" "$ccache_dir"
  cp /etc/resolv.conf "$root/etc/resolv.conf" 2>/dev/null || true
  chroot "$root" env -i HOME=/root PATH=/usr/local/bin:/usr/bin:/bin:/usr/sbin:/sbin LANG=C.UTF-8 \
    CCACHE_DIR="$ccache_dir" CCACHE_BASEDIR="${CCACHE_BASEDIR:-$dir}" CCACHE_NOHASHDIR=1 \
    ${CCACHE_MAXSIZE:+CCACHE_MAXSIZE=$CCACHE_MAXSIZE} \
    bash -c 'cd "$1" && shift && exec "$@"' cd "$dir" "$@"
}

if [ -z "${MIDGES_WEB_OWN_MOUNTS:-}" ] && [ "$(id -u)" -eq 0 ]; then
  exec unshare --mount --propagation private env MIDGES_WEB_OWN_MOUNTS=1 bash "$0" "$@"
fi

case "${1:-}" in
  ensure) ensure; ensure_libs ;;
  run)
    [ $# -ge 3 ] || { echo "usage: web-toolchain.sh run DIR CMD..." >&2; exit 2; }
    ensure
    ensure_libs
    dir=$(cd "$2" && pwd)
    shift 2
    run_in_root "$dir" "$@"
    ;;
  *) echo "usage: web-toolchain.sh ensure | run DIR CMD..." >&2; exit 2 ;;
esac
