# What the scripts of configure cases (cmake -P ..._test.cmake) share: the arguments they need,
# the check of what a configure said against what its case expects, and the tally of the cases
# that failed. A script runs its configures itself, each as its cases need.

# Stops SCRIPT unless each variable named after it was given with -D.
function(roof_require_defines script)
  foreach(variable ${ARGN})
    if(NOT DEFINED ${variable})
      message(FATAL_ERROR "${script}: -D${variable}=... is missing")
    endif()
  endforeach()
endfunction()

# roof_words(OUT TEXT): TEXT with each run of spaces and line ends as one space. CMake wraps a
# message's lines where it prints it, so a case compares words.
function(roof_words out text)
  string(REGEX REPLACE "[ \n]+" " " text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# roof_faults_where(FAULTS WORDS FOUND|MISSING NEEDLE FAULT ITEM...): for each ITEM whose NEEDLE is
# FOUND, or MISSING, among WORDS, appends FAULT to the list FAULTS; <item> in NEEDLE and FAULT
# stands for the ITEM.
function(roof_faults_where out_faults words when needle fault)
  set(_list ${${out_faults}})
  foreach(_item ${ARGN})
    string(REPLACE "<item>" "${_item}" _needle "${needle}")
    string(FIND "${words}" "${_needle}" _at)
    if((when STREQUAL "FOUND" AND NOT _at EQUAL -1) OR (when STREQUAL "MISSING" AND _at EQUAL -1))
      string(REPLACE "<item>" "${_item}" _fault "${fault}")
      list(APPEND _list "${_fault}")
    endif()
  endforeach()
  set(${out_faults} ${_list} PARENT_SCOPE)
endfunction()

# roof_configure_faults(OUT RESULT WORDS STOPS [SAYS text...] [NEVER_SAYS text...]): the faults of
# a configure that ended with RESULT and said WORDS, against a case where it STOPS (true or false),
# says each SAYS text and none of NEVER_SAYS; an empty list in OUT when there are none.
function(roof_configure_faults out result words stops)
  cmake_parse_arguments(_C "" "" "SAYS;NEVER_SAYS" ${ARGN})
  set(_faults "")
  if(stops AND result EQUAL 0)
    list(APPEND _faults "the configure went on")
  elseif(NOT stops AND NOT result EQUAL 0)
    list(APPEND _faults "the configure stopped")
  endif()
  roof_faults_where(_faults "${words}" MISSING "<item>" "it does not say \"<item>\"" ${_C_SAYS})
  roof_faults_where(_faults "${words}" FOUND "<item>" "it says \"<item>\"" ${_C_NEVER_SAYS})
  set(${out} ${_faults} PARENT_SCOPE)
endfunction()

# roof_case_verdict(NAME FAULTS OUTPUT [DETAIL]): "ok NAME" when the list FAULTS is empty, else
# FAILED with the faults (and DETAIL, what the case configured with) and the configure's OUTPUT,
# the case tallied for roof_stop_if_cases_failed.
function(roof_case_verdict name faults output)
  if(NOT faults)
    message("ok ${name}")
    return()
  endif()
  list(JOIN faults "; " faults)
  set(label ${name})
  if(ARGN)
    set(label "${name} (${ARGN})")
  endif()
  message("FAILED ${label}: ${faults}\n--- its output:\n${output}")
  set_property(GLOBAL APPEND PROPERTY ROOF_FAILED_CASES ${name})
endfunction()

# Stops the script, saying how many of its CASES failed, when any did.
function(roof_stop_if_cases_failed cases)
  get_property(failed GLOBAL PROPERTY ROOF_FAILED_CASES)
  list(LENGTH failed count)
  if(count GREATER 0)
    message(FATAL_ERROR "${count} ${cases} failed")
  endif()
endfunction()
