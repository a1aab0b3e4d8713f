# Copies SRC to DST when SRC exists and differs; a missing SRC is not an error (the show then
# runs on the clock).
if(EXISTS "${SRC}")
  file(COPY_FILE "${SRC}" "${DST}" ONLY_IF_DIFFERENT)
endif()
