# Runs mkdb only when the database is missing; an existing database is never touched.
# Called with -DMKDB=<program> -DDB=<database path>.
if(EXISTS "${DB}")
  message(STATUS "Database ${DB} exists; left as it is")
else()
  execute_process(COMMAND "${MKDB}" --db "${DB}" RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "mkdb failed (${rc})")
  endif()
endif()
