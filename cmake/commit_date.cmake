# Writes to OUTPUT the date that a release's files carry, in seconds since
# 1970: SOURCE_DATE_EPOCH if it is set, else the date of the last commit in
# SOURCE, else 1980-01-01 (the oldest date a zip holds). The file is written
# only when the date changes, so the zip is made again only then.
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  set(epoch "$ENV{SOURCE_DATE_EPOCH}")
else()
  execute_process(COMMAND git -C ${SOURCE} log -1 --format=%ct
    OUTPUT_VARIABLE epoch RESULT_VARIABLE failed OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  if(failed OR NOT epoch MATCHES "^[0-9]+$")
    set(epoch 315532800)
  endif()
endif()
file(CONFIGURE OUTPUT ${OUTPUT} CONTENT "${epoch}\n")
