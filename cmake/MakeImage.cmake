# Script: lays the folder DATA out as the factory image IMAGE.

set(home ${IMAGE}/var/mxr)

file(REMOVE_RECURSE ${IMAGE})
file(COPY ${DATA}/ DESTINATION ${home})
file(MAKE_DIRECTORY ${home}/bin ${home}/cal ${home}/log ${IMAGE}/mnt/nand)
