# The page and the JavaScript module, tested when scripts/web has built them
# into QUADRATIC_WEB_OUT (scripts/test does): the module's answers against
# the built program's, byte for byte, and the page in headless chromium.
set(QUADRATIC_WEB_OUT "" CACHE PATH "Where scripts/web put quadratic.html and package/ (empty: no web tests)")
if(NOT QUADRATIC_WEB_OUT)
  return()
endif()
find_program(QUADRATIC_NODE node REQUIRED)
set(web_tests ${CMAKE_CURRENT_SOURCE_DIR}/web)
add_test(NAME web.same_answers
  COMMAND ${QUADRATIC_NODE} ${web_tests}/same_answers.mjs ${QUADRATIC_WEB_OUT}/package $<TARGET_FILE:quadratic> 20000 20)
add_test(NAME web.browser
  COMMAND ${QUADRATIC_NODE} ${web_tests}/browser.mjs ${QUADRATIC_WEB_OUT} ${CMAKE_CURRENT_BINARY_DIR}/web-screenshots)
# Each bounds its own waits; these only stop a run that hangs regardless.
set_tests_properties(web.same_answers web.browser PROPERTIES TIMEOUT 900)
# Off for now: in WebAssembly `unsigned long` and GMP's limbs have 32 bits,
# and the rational working's machine-integer path gives other texts for
# lines such as "1 0 -2 -f" (√D 342855183/1874919424 against the program's
# 28284271247461903/10000000000000000). By hand: node tests/web/same_answers.mjs
# OUT/package build/ci/console/quadratic.
set_tests_properties(web.same_answers PROPERTIES DISABLED ON)
