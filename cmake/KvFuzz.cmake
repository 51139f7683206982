# libFuzzer targets: built only when KV_FUZZ is on, with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer. The libraries of the project are compiled with coverage
# instrumentation (fuzzer-no-link) so the fuzzer sees their branches.
#
# kv_fuzz_target(NAME LIBS lib...) builds fuzz/NAME.cpp with the shared support unit into the
# executable NAME; its seed corpus is fuzz/corpus/NAME/.
function(kv_fuzz_target name)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  add_executable(${name} ${name}.cpp)
  target_link_libraries(${name} PRIVATE kvfuzzsupport ${ARG_LIBS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  set_property(GLOBAL APPEND PROPERTY KV_FUZZ_TARGETS ${name})
endfunction()
