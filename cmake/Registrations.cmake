# Script mode (cmake -P): writes a library's registration object, a table that refers to
# the anchor of each of its files that registers something at static initialisation
# (ENGINE_TYPE or ENGINE_REGISTER, see src/engine/core/Registration.h). A program that asks
# for the table (--undefined=orb_registrations_<library>) keeps those files, and so their
# registrations, while the rest of the archive is linked as usual.
#   -DLIBRARY=name -DUNITS=file ("<anchor id> <source path>" per line) -DOUTPUT=file.cpp
file(STRINGS "${UNITS}" lines)
set(declarations "")
set(references "")
foreach(line IN LISTS lines)
  string(FIND "${line}" " " space)
  string(SUBSTRING "${line}" 0 ${space} id)
  math(EXPR from "${space} + 1")
  string(SUBSTRING "${line}" ${from} -1 source)
  file(STRINGS "${source}" registers REGEX "^[ \t]*ENGINE_(TYPE|REGISTER)\\(" LIMIT_COUNT 1)
  if(registers)
    string(APPEND declarations "extern const char orb_unit_${id};\n")
    string(APPEND references "    &orb_unit_${id},\n")
  endif()
endforeach()
set(text "// Made by cmake/Registrations.cmake: the files of ${LIBRARY} that register at start.
extern \"C\" {
${declarations}extern const char* const orb_registrations_${LIBRARY}[];
const char* const orb_registrations_${LIBRARY}[] = {
${references}    nullptr,
};
}
")
# Written only when it changes, so an edit elsewhere does not recompile it.
file(WRITE "${OUTPUT}.new" "${text}")
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")
