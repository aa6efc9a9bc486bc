# cmake -DFROM=<file> -DTO=<file> -P CopyIfMissing.cmake: copies FROM to TO only when TO does not
# exist, so that a rebuild never replaces a tester table the program has since downloaded.
if(NOT EXISTS "${TO}")
  get_filename_component(dir "${TO}" DIRECTORY)
  file(MAKE_DIRECTORY "${dir}")
  file(COPY_FILE "${FROM}" "${TO}")
endif()
