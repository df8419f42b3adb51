# Runs trovelyn-check in a copy of the corpus (with the shipped trovelyn.ini
# and a folder named like a settings file) with the arguments on the first
# line of the case file, and compares its output and exit status with the
# rest of the case file. Under Wine, CR LF line ends and the ".\" that the
# checker puts before a bare file name read as on Linux; <version> in a case
# file stands for the project's version. TROVELYN_RENEW_EXPECTED=1 makes the
# case file what the checker now says (see below).
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/files/folder.ini)
file(COPY ${FILES}/ DESTINATION ${WORK}/files)
file(COPY_FILE ${SHIPPED} ${WORK}/files/trovelyn.ini)

file(READ ${CASE} expected)
string(REPLACE "<version>" "${VERSION}" expected "${expected}")
string(REGEX MATCH "^args:[^\n]*" args_line "${expected}")
string(REGEX REPLACE "^args: ?" "" args "${args_line}")
separate_arguments(args UNIX_COMMAND "${args}")

# Input from nowhere, as from a script: on a terminal of its own, the
# Windows build would wait for Enter.
execute_process(COMMAND ${EMULATOR} ${CHECKER} ${args}
  WORKING_DIRECTORY ${WORK}/files
  INPUT_FILE /dev/null
  OUTPUT_VARIABLE output
  ERROR_VARIABLE errors
  RESULT_VARIABLE status)
string(REPLACE "\r\n" "\n" output "${output}")
if(EMULATOR)
  string(REPLACE ".\\" "./" output "${output}")
endif()
set(actual "${args_line}\n${output}exit: ${status}\n")
if(errors)
  string(APPEND actual "stderr: ${errors}")
endif()

if(actual STREQUAL expected)
  return()
endif()
get_filename_component(name ${CASE} NAME_WE)
# TROVELYN_RENEW_EXPECTED=1 writes what the checker now says as the case
# file, <version> put back, and passes; a new name, then a rename, so a run
# cut short leaves the old case whole. The Windows run only compares: its
# output has been made to read as Linux's, and Linux's is the one kept.
if("$ENV{TROVELYN_RENEW_EXPECTED}" STREQUAL "1" AND NOT EMULATOR)
  string(REPLACE "${VERSION}" "<version>" renewed "${actual}")
  file(WRITE ${CASE}.new "${renewed}")
  file(RENAME ${CASE}.new ${CASE})
  message(STATUS "renewed ${CASE}")
  return()
endif()
file(WRITE ${WORK}/actual.txt "${actual}")
file(WRITE ${WORK}/expected.txt "${expected}")
execute_process(COMMAND diff -u ${WORK}/expected.txt ${WORK}/actual.txt OUTPUT_VARIABLE changes)
if(EMULATOR)
  set(renew "the Windows run only compares; where Linux's output is the same, renew it there: TROVELYN_RENEW_EXPECTED=1 ctest --preset linux -R check.${name}")
else()
  set(renew "to renew: TROVELYN_RENEW_EXPECTED=1 ctest --preset linux -R check.${name}")
endif()
message(FATAL_ERROR "trovelyn-check differs from ${CASE}; ${renew}\n${changes}")
