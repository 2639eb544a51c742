# Script: lays the folder DATA out as the factory image IMAGE.

set(home ${IMAGE}/var/mxr)

file(REMOVE_RECURSE ${IMAGE})
file(COPY ${DATA}/ DESTINATION ${home})
file(MAKE_DIRECTORY ${home}/bin ${home}/cal ${home}/log ${IMAGE}/mnt/nand)

# Start-up reads all 64 input configurations but creates only those that an input is mapped to. Configurations 1-9
# begin as the default of the input of the same number, the others as the shared one.
set(inputs ${home}/xml/input)
foreach(config RANGE 1 64)
    set(source ${config})
    if(config GREATER 9)
        set(source Default)
    endif()
    file(COPY_FILE ${inputs}/default/InputSettings${source}.xml ${inputs}/InputSettings${config}.xml)
endforeach()
file(COPY_FILE ${inputs}/default/InputSettingsLogo.xml ${inputs}/InputSettingsLogo.xml)
