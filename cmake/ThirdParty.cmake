# Libraries with no CMake config of their own get imported targets here, so that the
# rest of the build links them like any other target.

# Bullet: Debian's CMake config lists a library it does not ship, so pkg-config it is.
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)

# Recast/Detour ship neither a CMake config nor a .pc file.
find_path(RECAST_INCLUDE_DIR Recast.h PATH_SUFFIXES recastnavigation REQUIRED)
foreach(lib Recast Detour DetourCrowd)
  find_library(${lib}_LIBRARY ${lib} REQUIRED)
  add_library(RecastNavigation::${lib} UNKNOWN IMPORTED)
  set_target_properties(RecastNavigation::${lib} PROPERTIES
    IMPORTED_LOCATION "${${lib}_LIBRARY}" INTERFACE_INCLUDE_DIRECTORIES "${RECAST_INCLUDE_DIR}")
endforeach()
target_link_libraries(RecastNavigation::DetourCrowd INTERFACE RecastNavigation::Detour)

# stb is used header-only (the implementation is compiled in exactly one of our files), so that the
# same code builds where no libstb exists.
find_path(STB_INCLUDE_DIR stb/stb_image.h REQUIRED)

# FreeType reads the font: unlike stb_truetype it checks every offset a font file gives.
find_package(Freetype REQUIRED)

# SDL2: the window, the GL context and touch / mouse input, on the desktop and on Android.
find_package(SDL2 REQUIRED CONFIG)
# libepoxy: one GL entry-point loader for both desktop GL 3.3 core and GLES 3.
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
