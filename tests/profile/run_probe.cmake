# Runs the profile probe over a copy of the corpus, with one settings "file"
# that is a folder, and compares its output with the golden file byte for byte.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/files)
file(COPY ${CORPUS}/ DESTINATION ${WORK}/files FILES_MATCHING PATTERN "*.ini")
file(MAKE_DIRECTORY ${WORK}/files/directory.ini)

execute_process(COMMAND ${EMULATOR} ${PROBE}
  WORKING_DIRECTORY ${WORK}/files
  OUTPUT_FILE ${WORK}/actual.txt
  ERROR_FILE ${WORK}/stderr.txt
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  file(READ ${WORK}/stderr.txt errors)
  message(FATAL_ERROR "profile_probe failed (${result}): ${errors}")
endif()

execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK}/actual.txt ${EXPECTED}
  RESULT_VARIABLE different)
if(different)
  execute_process(COMMAND diff -u ${EXPECTED} ${WORK}/actual.txt OUTPUT_VARIABLE changes)
  message(FATAL_ERROR "profile answers differ from expected.txt:\n${changes}")
endif()
