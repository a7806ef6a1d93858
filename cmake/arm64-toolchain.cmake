# The arm64 build (scripts/build-arm64): Debian's cross compiler for 64-bit ARM Linux, with its own
# C library and C++ runtime, and the libraries the game links (SDL2, libpng, zlib, X11, Wayland,
# GoogleTest) from CORVANE_ARM64_SYSROOT, unpacked there from Debian's arm64 packages. Programs
# still come from the build machine; the arm64 ones run under qemu-user with the sysroot as their
# root, which is how the tests and the discovery of the unit tests start them.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(triple aarch64-linux-gnu)
set(CMAKE_C_COMPILER ${triple}-gcc)
set(CMAKE_CXX_COMPILER ${triple}-g++)
set(CMAKE_FIND_ROOT_PATH ${CORVANE_ARM64_SYSROOT})
set(CMAKE_LIBRARY_ARCHITECTURE ${triple})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64 -L ${CORVANE_ARM64_SYSROOT})
# The headers that Debian keeps per architecture (SDL2's configuration among them).
set(CMAKE_CXX_STANDARD_INCLUDE_DIRECTORIES ${CORVANE_ARM64_SYSROOT}/usr/include/${triple})
set(CMAKE_C_STANDARD_INCLUDE_DIRECTORIES ${CORVANE_ARM64_SYSROOT}/usr/include/${triple})
# The libraries' own dependencies (libSDL2's libasound, libX11's libxcb, libpulse's private
# library in its RUNPATH) are found in the sysroot when the linker checks them.
set(libraries ${CORVANE_ARM64_SYSROOT}/usr/lib/${triple})
set(CMAKE_EXE_LINKER_FLAGS_INIT "")
foreach(folder ${libraries} ${libraries}/pulseaudio ${CORVANE_ARM64_SYSROOT}/lib/${triple})
  string(APPEND CMAKE_EXE_LINKER_FLAGS_INIT " -Wl,-rpath-link,${folder}")
endforeach()
# pkg-config reads the sysroot's .pc files only, and prefixes their paths with it.
set(ENV{PKG_CONFIG_LIBDIR} ${libraries}/pkgconfig:${CORVANE_ARM64_SYSROOT}/usr/share/pkgconfig)
set(ENV{PKG_CONFIG_SYSROOT_DIR} ${CORVANE_ARM64_SYSROOT})
set(ENV{PKG_CONFIG_PATH} "")
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES CORVANE_ARM64_SYSROOT)
