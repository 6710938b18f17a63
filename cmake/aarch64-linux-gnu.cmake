# Cross-compiling for 64-bit ARM Linux with Debian's aarch64 toolchain (crossbuild-essential-arm64)
# against the arm64 multiarch libraries (the ":arm64" -dev packages that ./run deps installs beside the
# amd64 ones). Programs and tests run under qemu-user, so ctest works as on the build machine.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)

set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
# Debian's cross wrapper reads only the arm64 .pc files, never the build machine's.
set(PKG_CONFIG_EXECUTABLE aarch64-linux-gnu-pkg-config CACHE FILEPATH "pkg-config for arm64")

# The multiarch libraries' loader and libraries are at their usual places (/lib/ld-linux-aarch64.so.1,
# /usr/lib/aarch64-linux-gnu), so qemu needs no separate root.
find_program(FW_QEMU_AARCH64 qemu-aarch64 REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${FW_QEMU_AARCH64})

# Headers and CMake package files are shared with the build machine under /usr; libraries are found
# in the arm64 multiarch folder only, programs (the compilers, pkg-config) on the build machine.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)

# GCC fuses a multiply and an add into one instruction on ARM unless told not to, and x86_64 (without
# FMA) never does: the rounding would differ, and with it every seeded run's end state.
set(CMAKE_C_FLAGS_INIT "-ffp-contract=off")
set(CMAKE_CXX_FLAGS_INIT "-ffp-contract=off")
