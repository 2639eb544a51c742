# `cmake --install BUILD --prefix ROOT` lays the program and the factory image out below a unit's root file system.

# Never this machine's own, unless somebody says so.
if(CMAKE_INSTALL_PREFIX_INITIALIZED_TO_DEFAULT)
    set(CMAKE_INSTALL_PREFIX ${PROJECT_BINARY_DIR}/rootfs CACHE PATH "The unit's root file system" FORCE)
endif()

install(TARGETS mxr DESTINATION var/mxr/bin)
install(CODE "set(IMAGE ${PROJECT_BINARY_DIR}/image)")
install(SCRIPT cmake/InstallImage.cmake)
