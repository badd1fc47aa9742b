# The page and the JavaScript module, tested when scripts/web has built them
# into QUADRATIC_WEB_OUT (scripts/test does): the module's answers against
# the built program's, byte for byte, the module bundled by esbuild, and the
# page in headless chromium and firefox-esr.
set(QUADRATIC_WEB_OUT "" CACHE PATH "Where scripts/web put quadratic.html and package/ (empty: no web tests)")
if(NOT QUADRATIC_WEB_OUT)
  return()
endif()
find_program(QUADRATIC_NODE node REQUIRED)
set(web_tests ${CMAKE_CURRENT_SOURCE_DIR}/web)
add_test(NAME web.same_answers
  COMMAND ${QUADRATIC_NODE} ${web_tests}/same_answers.mjs ${QUADRATIC_WEB_OUT}/package $<TARGET_FILE:quadratic> 2000 20)
add_test(NAME web.bundle COMMAND ${QUADRATIC_NODE} ${web_tests}/bundle.mjs ${QUADRATIC_WEB_OUT}/package)
foreach(browser IN ITEMS chromium firefox)
  add_test(NAME web.browser.${browser}
    COMMAND ${QUADRATIC_NODE} ${web_tests}/browser.mjs ${QUADRATIC_WEB_OUT} ${browser} ${CMAKE_CURRENT_BINARY_DIR}/web-screenshots/${browser})
endforeach()
# Each bounds its own waits; these only stop a run that hangs regardless.
set_tests_properties(web.same_answers web.bundle web.browser.chromium web.browser.firefox PROPERTIES TIMEOUT 1800)
# Two browsers at once would starve each other on a small machine.
set_tests_properties(web.browser.chromium web.browser.firefox PROPERTIES RESOURCE_LOCK web_browser)
