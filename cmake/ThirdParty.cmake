# Libraries with no CMake config of their own get imported targets here, so that the
# rest of the build links them like any other target.

# Bullet and Recast/Detour are built by ./run from Debian's own source packages, with one
# floating-point contract on every processor (see debian_library in run): Debian's prebuilt arm64
# libraries fuse multiplies and adds, its x86_64 ones cannot, and the same seed played another game on
# each. ./run passes where it installed them; the machine's own copies are never taken instead.
set(FW_BULLET_PREFIX "" CACHE PATH "Bullet built from Debian's source package by ./run")
set(FW_RECAST_PREFIX "" CACHE PATH "Recast/Detour built from Debian's source package by ./run")

# A static library of PREFIX/lib as the imported target NAME, its headers in PREFIX/INCLUDE, linking
# the targets after them (a static archive names none of its own).
function(fw_built_library name prefix include library)
  if(NOT EXISTS "${prefix}/lib/lib${library}.a")
    message(FATAL_ERROR "lib${library}.a is not in '${prefix}/lib': Bullet and Recast/Detour are built "
                        "from Debian's source packages by ./run (./run build), which passes where they are")
  endif()
  add_library(${name} STATIC IMPORTED)
  set_target_properties(${name} PROPERTIES IMPORTED_LOCATION "${prefix}/lib/lib${library}.a"
    INTERFACE_INCLUDE_DIRECTORIES "${prefix}/${include}" INTERFACE_LINK_LIBRARIES "${ARGN}")
endfunction()

fw_built_library(Bullet::LinearMath "${FW_BULLET_PREFIX}" include/bullet LinearMath)
fw_built_library(Bullet::Collision "${FW_BULLET_PREFIX}" include/bullet BulletCollision Bullet::LinearMath)
fw_built_library(Bullet::Dynamics "${FW_BULLET_PREFIX}" include/bullet BulletDynamics Bullet::Collision)
fw_built_library(RecastNavigation::Recast "${FW_RECAST_PREFIX}" include/recastnavigation Recast)
fw_built_library(RecastNavigation::Detour "${FW_RECAST_PREFIX}" include/recastnavigation Detour)
fw_built_library(RecastNavigation::DetourCrowd "${FW_RECAST_PREFIX}" include/recastnavigation DetourCrowd
  RecastNavigation::Detour)

# stb is used header-only (the implementation is compiled in exactly one of our files), so that the
# same code builds where no libstb exists.
find_path(STB_INCLUDE_DIR stb/stb_image.h REQUIRED)

# FreeType reads the font: unlike stb_truetype it checks every offset a font file gives.
find_package(Freetype REQUIRED)

# SDL2: the window, the GL context and touch / mouse input, on the desktop and on Android.
find_package(SDL2 REQUIRED CONFIG)
# libepoxy: one GL entry-point loader for both desktop GL 3.3 core and GLES 3.
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
