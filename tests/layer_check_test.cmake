# The layer check on a tree that breaks the order on purpose
# (tests/fixtures/layers): it must fail and name every wrong include, and
# nothing else.
#   cmake -DCHECK=<CheckLayers.cmake> -DTREE=<fixture> -DSTAMP=<file> -P layer_check_test.cmake
execute_process(COMMAND ${CMAKE_COMMAND} -DVORN_SOURCE_DIR=${TREE} -DSTAMP=${STAMP} -P ${CHECK}
                RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(result EQUAL 0)
  message(FATAL_ERROR "the check passed a tree with wrong includes:\n${out}")
endif()
if(EXISTS ${STAMP})
  message(FATAL_ERROR "the check touched its stamp although it failed")
endif()
set(expected
  "core/wrong.cpp:3: includes app/settings.h, but core/ may include only core/"
  "core/wrong.cpp:4: includes the Qt header <QString>, but the engine folders are Qt-free"
  "core/wrong.cpp:5: includes fontfile/reader.h, but core/ may include only core/"
  "fontfile/sideways.cpp:3: includes glyph/view.h, but fontfile/ may include only fontfile/ core/"
  "metrics/kerning.cpp:3: includes pack/packer.h, but metrics/ may include only metrics/ core/ fontfile/ glyph/"
  "app/commands.cpp:3: includes app/ui/window.h, but app/ may include only app/ core/ fontfile/ glyph/ pack/ metrics/ dotmatrix/"
  "glyph/ui/widget.cpp:3: includes fontfile/reader.h, but glyph/ui/ may include only glyph/ui/ core/ glyph/"
  "dlgprx32/job.cpp:2: includes app/paths.h, but dlgprx32/ may include only dlgprx32/ core/")
foreach(line IN LISTS expected)
  string(FIND "${out}" "${line}\n" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "missing from the check's output: ${line}\n--- output:\n${out}")
  endif()
endforeach()
string(REGEX MATCHALL "[a-z0-9_/]+\\.(cpp|h):[0-9]+: includes" reported "${out}")
list(LENGTH reported count)
list(LENGTH expected want)
if(NOT count EQUAL want)
  message(FATAL_ERROR "the check reported ${count} wrong includes, not ${want}:\n${out}")
endif()
