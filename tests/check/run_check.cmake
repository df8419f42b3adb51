# Runs trovelyn-check in a copy of the corpus (with the shipped trovelyn.ini
# and a folder named like a settings file) with the arguments on the first
# line of the case file, and compares its output and exit status with the
# rest of the case file. Under Wine, CR LF line ends and the ".\" that the
# checker puts before a bare file name read as on Linux; <version> in a case
# file stands for the project's version.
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

if(NOT actual STREQUAL expected)
  file(WRITE ${WORK}/actual.txt "${actual}")
  file(WRITE ${WORK}/expected.txt "${expected}")
  execute_process(COMMAND diff -u ${WORK}/expected.txt ${WORK}/actual.txt OUTPUT_VARIABLE changes)
  message(FATAL_ERROR "trovelyn-check differs from ${CASE}:\n${changes}")
endif()
