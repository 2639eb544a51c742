# Install script: copies the factory image IMAGE. A settings file that the unit already has is left as it is.

file(GLOB_RECURSE entries LIST_DIRECTORIES true RELATIVE ${IMAGE} ${IMAGE}/*)
foreach(entry ${entries})
    set(target $ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${entry})
    if(IS_DIRECTORY ${IMAGE}/${entry})
        file(MAKE_DIRECTORY ${target})
    elseif(NOT EXISTS ${target} OR NOT entry MATCHES "^var/mxr/xml/" OR entry MATCHES "/default/")
        file(COPY_FILE ${IMAGE}/${entry} ${target})
    endif()
endforeach()
