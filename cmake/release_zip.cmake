# Zips the release folder NAME (in PARENT) into ZIP, the same bytes from the
# same files wherever and whenever it is built: the folder, then FILES (names
# in the folder, between commas) in that order; each with the date in
# DATE_FILE, kept as UTC; the folder 755 and the files 644; no extra fields
# (no owner, no access or change times).
file(READ ${DATE_FILE} epoch)
string(STRIP "${epoch}" epoch)
string(REPLACE "," ";" FILES "${FILES}")
set(entries ${NAME})
foreach(name ${FILES})
  list(APPEND entries ${NAME}/${name})
endforeach()
file(CHMOD ${PARENT}/${NAME} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
  GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
foreach(entry ${entries})
  if(NOT entry STREQUAL NAME)
    file(CHMOD ${PARENT}/${entry} PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
  endif()
endforeach()
execute_process(COMMAND touch -d @${epoch} ${entries} WORKING_DIRECTORY ${PARENT}
  COMMAND_ERROR_IS_FATAL ANY)
file(REMOVE ${ZIP})
execute_process(COMMAND ${CMAKE_COMMAND} -E env TZ=UTC zip -q -X ${ZIP} ${entries}
  WORKING_DIRECTORY ${PARENT} COMMAND_ERROR_IS_FATAL ANY)
