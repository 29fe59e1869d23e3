# find_package(colony): the C++ library as colony::colony, with what its
# static libraries link (Boost's headers, Graphviz's cgraph, pugixml, threads).
include(CMakeFindDependencyMacro)
find_dependency(Boost 1.74)
find_dependency(pugixml)
find_dependency(Threads)
find_dependency(PkgConfig)
pkg_check_modules(CGRAPH REQUIRED IMPORTED_TARGET libcgraph)
include(${CMAKE_CURRENT_LIST_DIR}/colonyTargets.cmake)
