# The system libraries, looked up once for the whole tree. Each becomes an
# imported target that the platform and the tests link by name.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)

pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
pkg_check_modules(PNG REQUIRED IMPORTED_TARGET libpng)
pkg_check_modules(MPG123 REQUIRED IMPORTED_TARGET libmpg123)
# Debian's giflib has no pkg-config file; CMake's own module finds it (GIF::GIF).
find_package(GIF REQUIRED)
