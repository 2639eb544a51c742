# The factory image, build/image/: the files of a new unit, at their paths on it.

file(GLOB_RECURSE factory_data CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/data/*)

add_custom_command(
    OUTPUT ${PROJECT_BINARY_DIR}/image.stamp
    COMMAND ${CMAKE_COMMAND} -DDATA=${PROJECT_SOURCE_DIR}/data -DIMAGE=${PROJECT_BINARY_DIR}/image
            -P ${PROJECT_SOURCE_DIR}/cmake/MakeImage.cmake
    COMMAND ${CMAKE_COMMAND} -E touch ${PROJECT_BINARY_DIR}/image.stamp
    DEPENDS ${factory_data} ${PROJECT_SOURCE_DIR}/cmake/MakeImage.cmake
    COMMENT "Laying out the factory image")
add_custom_target(factory_image ALL DEPENDS ${PROJECT_BINARY_DIR}/image.stamp)
